/*
 * Switches a model between its motions by showing one sub-model's object and starting the state
 * named for the type on its player. PlayAnimation is the single way in: Awake, the index action
 * and the follow-up routine all go through it, and it drops whatever was queued. AddAnimeStack
 * restarts a routine that watches the current player until its motion has run through. Update
 * works on the same current player to freeze and release it with the battle's pause.
 */
#include "game/battle/familiar/TsukaimaAnimator.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

void TsukaimaAnimator::Awake() { PlayAnimation(TsukaimaAnimeType::Idle); }

engine::Animator* TsukaimaAnimator::PlayerOf(TsukaimaAnimeType type) const {
  switch (type) {
    case TsukaimaAnimeType::Idle:
      return anime_idle.Get();
    case TsukaimaAnimeType::PinchIdle:
      return anime_pinch.Get();
    case TsukaimaAnimeType::Damage:
      return anime_damage.Get();
    case TsukaimaAnimeType::Lose:
      return anime_lose.Get();
    case TsukaimaAnimeType::Skill_A:
      return anime_skill_a.Get();
    case TsukaimaAnimeType::Skill_A_Standby:
      return anime_skill_a_standby.Get();
    case TsukaimaAnimeType::Skill_B:
      return anime_skill_b.Get();
    case TsukaimaAnimeType::Skill_B_Standby:
      return anime_skill_b_standby.Get();
    case TsukaimaAnimeType::SpecialA:
      return nullptr;
  }
  return nullptr;
}

// Stops only the waiting routine; the queue is left alone, which lets AddAnimeStack push a type
// first and then restart the wait.
void TsukaimaAnimator::StopFollowUp() {
  if (next_anime_coroutine_ != 0) StopRoutine(next_anime_coroutine_);
  next_anime_coroutine_ = 0;
}

void TsukaimaAnimator::PlayAnimation(TsukaimaAnimeType type) {
  const int value = static_cast<int>(type);
  // The range is checked before the value indexes AnimeName, and both early returns come before
  // any change, so a type that cannot play leaves the shown motion and the queue as they were.
  if (value < 0 || value > static_cast<int>(TsukaimaAnimeType::Skill_B_Standby)) return;
  engine::Animator* player = PlayerOf(type);
  if (player == nullptr) return;
  const std::string_view name = AnimeName[static_cast<std::size_t>(value)];
  world().log().Info("PlayAnimation:" + std::string(name));
  NowType = type;
  // The match is by object: every root that is not the player's own object gets hidden, so the
  // player must sit on the root itself for its sub-model to stay visible.
  engine::SceneObject* shown = &player->object();
  for (const auto& root : animetion_roots)
    if (engine::SceneObject* o = root.Get()) o->SetActive(o == shown);
  current_anime_.Reset(player);
  player->Play(name, 0);
  stack_animes_.clear();
  StopFollowUp();
}

// The cast does not check the number; PlayAnimation ignores values outside its range.
void TsukaimaAnimator::PlayAnimationIndex(int type) { PlayAnimation(static_cast<TsukaimaAnimeType>(type)); }

// Queuing Skill_A and then Idle plays Skill_A and drops Idle, because the queue is emptied once
// its first type has been started.
void TsukaimaAnimator::AddAnimeStack(TsukaimaAnimeType type) {
  stack_animes_.push_back(type);
  StopFollowUp();
  next_anime_coroutine_ = StartRoutine(CoNextAnime());
}

engine::Routine TsukaimaAnimator::CoNextAnime() {
  co_await engine::NextFrame();
  for (;;) {
    if (stack_animes_.empty()) break;
    const engine::Animator* current = current_anime_.Get();
    // With no current player there is nothing to wait for, so the queued type plays at once.
    if (current == nullptr || current->NormalizedTime() >= 1.0) {
      const TsukaimaAnimeType next = stack_animes_.front();
      // Cleared first: PlayAnimation stops a waiting follow-up, not this one.
      next_anime_coroutine_ = 0;
      PlayAnimation(next);
      // PlayAnimation leaves the queue untouched when the type has no player, so it is emptied
      // here as well.
      stack_animes_.clear();
      co_return;
    }
    co_await engine::NextFrame();
  }
  next_anime_coroutine_ = 0;
}

void TsukaimaAnimator::Update() {
  engine::Animator* player = current_anime_.Get();
  if (player == nullptr || !player->HasCurrentState()) return;
  const Scene_Battle* scene = Scene_Battle::Instance(world());
  // Without a battle scene there is no pause to follow, and the player's speed is left alone.
  if (scene == nullptr) return;
  if (scene->State() == Scene_Battle::STATE::PAUSE) {
    if (player->speed > 0) player->speed = 0;
  } else if (player->speed == 0) {
    // Release sets 1 whatever the speed was before the freeze: a player at 2 goes to 0 and comes
    // back at 1.
    player->speed = 1;
  }
}

void TsukaimaAnimator::SetScale(float s) { object().SetLocalScale({s, s, s}); }

void TsukaimaAnimator::SetMaterial(const engine::Material& material) {
  for (const auto& ref : all_sprites)
    if (engine::SpriteRenderer* sprite = ref.Get()) sprite->material = material;
}

const engine::Material* TsukaimaAnimator::GetMaterial() const {
  if (all_sprites.empty()) return nullptr;
  // The pointer leads into the first sprite's own material, so it must not be kept beyond that
  // sprite's life. If the first entry is gone the result is null, even when later sprites exist.
  const engine::SpriteRenderer* first = all_sprites.front().Get();
  return first ? &first->material : nullptr;
}

void TsukaimaAnimator::SetMaterialFloat(std::string_view name, float value) {
  for (const auto& ref : all_sprites)
    if (engine::SpriteRenderer* sprite = ref.Get()) sprite->material.SetFloat(name, value);
}

void TsukaimaAnimator::Describe(engine::TypeBuilder<TsukaimaAnimator>& t) {
  using T = TsukaimaAnimator;
  t.Field("anime_idle", &T::anime_idle)
      .Field("anime_damage", &T::anime_damage)
      .Field("anime_pinch", &T::anime_pinch)
      .Field("anime_lose", &T::anime_lose)
      .Field("anime_skill_a", &T::anime_skill_a)
      .Field("anime_skill_a_standby", &T::anime_skill_a_standby)
      .Field("anime_skill_b", &T::anime_skill_b)
      .Field("anime_skill_b_standby", &T::anime_skill_b_standby)
      .Field("animetion_roots", &T::animetion_roots)
      .Field("all_sprites", &T::all_sprites)
      .Action("PlayAnimationIndex", &T::PlayAnimationIndex)
      .Action("SetScale", &T::SetScale);
}

}  // namespace game
