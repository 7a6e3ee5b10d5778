#include "game/battle/bullets/BulletAnimator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

namespace {

// "orb_01.png" → "orb_01"; a dot inside a folder name or at the start is kept.
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash) ||
      (slash != std::string::npos && dot == slash + 1))
    return name;
  return name.substr(0, dot);
}

}  // namespace

bool BulletAnimator::IsStepping(engine::World& world) {
  return !Scene_Battle::IsActive(world) || BattleObject::IsBattleControlable(world);
}

void BulletAnimator::Awake() { Prepare(); }

void BulletAnimator::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const std::size_t count = std::min(anime_sprite_names.size(), anime_frames.size());
  if (anime_sprite_names.size() != anime_frames.size())
    world().log().Error("BulletAnimator on '" + object().Path() +
                        "': " + std::to_string(anime_sprite_names.size()) + " sprite names but " +
                        std::to_string(anime_frames.size()) + " step counts; the first " +
                        std::to_string(count) + " play");
  names_.clear();
  ends_.clear();
  names_.reserve(count);
  ends_.reserve(count);
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    names_.push_back(WithoutExtension(anime_sprite_names[i]));
    int steps = anime_frames[i];
    if (steps < 0) {
      world().log().Error("BulletAnimator on '" + object().Path() + "': cell " + std::to_string(i) +
                          " is shown for " + std::to_string(steps) + " steps; taken as 0");
      steps = 0;
    }
    total += steps;
    ends_.push_back(total);
  }
}

BulletAnimeController* BulletAnimator::Controller() const { return controller_.Get(); }

void BulletAnimator::SetParent(BulletAnimeController* controller) { controller_.Reset(controller); }

int BulletAnimator::GetIndexFromFrame(int frame) const {
  // Step counts are 0 or more, so the running totals rise and the first one
  // above frame is found by bisection.
  const auto it = std::upper_bound(ends_.begin(), ends_.end(), frame);
  return static_cast<int>(it - ends_.begin());
}

void BulletAnimator::PlayForward(int frame) {
  Prepare();
  state_ = State::Play;
  frame_count_ = std::max(frame, 0);
  frame_index_ = GetIndexFromFrame(frame_count_);
}

void BulletAnimator::Stop() { state_ = State::Stop; }

std::string_view BulletAnimator::SpriteName(int i) const {
  if (i < 0 || i >= CellCount()) return {};
  return names_[static_cast<std::size_t>(i)];
}

void BulletAnimator::FixedUpdate() {
  if (state_ != State::Play || !IsStepping(world())) return;
  ++frame_count_;
  frame_index_ = GetIndexFromFrame(frame_count_);
  if (frame_index_ < CellCount()) return;
  if (loop_flag) {
    frame_count_ = 0;
    frame_index_ = 0;
  } else {
    // The renderer keeps the last picture shown; the index names it.
    state_ = State::Stop;
    frame_index_ = std::max(CellCount() - 1, 0);
  }
}

void BulletAnimator::Update() {
  if (state_ != State::Play || frame_index_ >= CellCount()) return;
  const std::string& name = names_[static_cast<std::size_t>(frame_index_)];
  if (name.empty()) return;
  if (BulletAnimeController* c = controller_.Get()) c->UpdateSprite(frame_count_, name);
}

void BulletAnimator::Describe(engine::TypeBuilder<BulletAnimator>& t) {
  t.Field("anime_sprite_names", &BulletAnimator::anime_sprite_names)
      .Field("anime_frames", &BulletAnimator::anime_frames)
      .Field("loop_flag", &BulletAnimator::loop_flag)
      .Action("Stop", &BulletAnimator::Stop);
}

}  // namespace game
