#include "game/enemies/EnemyMultiPartsAnimeController.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimator.h"

namespace game {

void EnemyMultiPartsAnimeController::PlayAnime(std::string_view name) {
  state_ = State::Play;
  frame_count_ = 0;
  playing_anime_.assign(name);
  engine::Animator* player = anime.Get();
  const std::optional<double> length = player != nullptr ? player->ClipLength(name) : std::nullopt;
  if (!length) {
    // A clip the player lacks counts as played out at once, so an owner
    // waiting for its end goes on.
    state_ = State::Stop;
    duration_ = 0;
    world().log().Error(
        "EnemyMultiPartsAnimeController on '" + object().Path() + "': " +
        (player == nullptr ? std::string("no animation player") : "no clip '" + std::string(name) + "'") +
        "; stopped");
    return;
  }
  duration_ = static_cast<float>(*length);
  player->JumpToStart(name);
  player->SetAutoStep(false);
}

void EnemyMultiPartsAnimeController::FixedUpdate() {
  if (state_ != State::Play || !EnemyAnimator::IsStepping(world())) return;
  ++frame_count_;
  if (engine::Animator* player = anime.Get()) player->StepFixed();
}

int EnemyMultiPartsAnimeController::DurationSteps() const { return engine::TruncToInt(duration_ * 60.0f); }

bool EnemyMultiPartsAnimeController::IsFinish() const { return frame_count_ >= DurationSteps(); }

bool EnemyMultiPartsAnimeController::IsLoopFrame() const {
  const int steps = DurationSteps();
  return (steps == 0 ? frame_count_ : frame_count_ % steps) == 0;
}

void EnemyMultiPartsAnimeController::SetMaterial(const engine::Material& material) {
  for (const engine::Ref<engine::SpriteRenderer>& part : sprites)
    if (engine::SpriteRenderer* r = part.Get()) r->material = material;
}

void EnemyMultiPartsAnimeController::SetMaterialFloat(std::string_view name, float value) {
  for (const engine::Ref<engine::SpriteRenderer>& part : sprites)
    if (engine::SpriteRenderer* r = part.Get()) r->material.SetFloat(name, value);
}

void EnemyMultiPartsAnimeController::Describe(engine::TypeBuilder<EnemyMultiPartsAnimeController>& t) {
  t.Field("sprites", &EnemyMultiPartsAnimeController::sprites)
      .Field("anime", &EnemyMultiPartsAnimeController::anime)
      .Action("PlayAnime",
              [](EnemyMultiPartsAnimeController& c, std::string_view name) { c.PlayAnime(name); })
      .Action("PlayDefault", &EnemyMultiPartsAnimeController::PlayDefault)
      .Action("Stop", &EnemyMultiPartsAnimeController::Stop);
}

}  // namespace game
