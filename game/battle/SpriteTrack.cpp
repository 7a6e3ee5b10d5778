#include "game/battle/SpriteTrack.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

namespace {

// "walk_01.png" → "walk_01"; a dot inside a folder name or at the start is kept.
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash) ||
      (slash != std::string::npos && dot == slash + 1))
    return name;
  return name.substr(0, dot);
}

}  // namespace

bool SpriteTrack::IsStepping(engine::World& world) {
  return !Scene_Battle::IsActive(world) || BattleObject::IsBattleControlable(world);
}

void SpriteTrack::Awake() { Prepare(); }

void SpriteTrack::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const std::size_t count = std::min(anime_sprite_names.size(), anime_frames.size());
  if (anime_sprite_names.size() != anime_frames.size()) {
    world().log().Error(TypeName() + " on '" + object().Path() +
                        "': " + std::to_string(anime_sprite_names.size()) + " sprite names but " +
                        std::to_string(anime_frames.size()) + " step counts; the first " +
                        std::to_string(count) + " play");
  }
  names_.clear();
  ends_.clear();
  names_.reserve(count);
  ends_.reserve(count);
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    names_.push_back(WithoutExtension(anime_sprite_names[i]));
    int steps = anime_frames[i];
    if (steps < 0) {
      world().log().Error(TypeName() + " on '" + object().Path() + "': sprite " + std::to_string(i) +
                          " is shown for " + std::to_string(steps) + " steps; taken as 0");
      steps = 0;
    }
    total += steps;
    ends_.push_back(total);
  }
}

int SpriteTrack::GetIndexFromFrame(int frame) const {
  // Step counts are 0 or more, so the running totals rise and the first one
  // above frame is found by bisection.
  const auto it = std::upper_bound(ends_.begin(), ends_.end(), frame);
  return static_cast<int>(it - ends_.begin());
}

void SpriteTrack::PlayForward(int frame) {
  Prepare();
  state_ = State::Play;
  frame_count_ = std::max(frame, 0);
  frame_index_ = GetIndexFromFrame(frame_count_);
}

void SpriteTrack::Stop() { state_ = State::Stop; }

std::string_view SpriteTrack::SpriteName(int i) const {
  if (i < 0 || i >= SpriteCount()) return {};
  return names_[static_cast<std::size_t>(i)];
}

void SpriteTrack::FixedUpdate() {
  if (state_ != State::Play || !IsStepping(world())) return;
  ++frame_count_;
  frame_index_ = GetIndexFromFrame(frame_count_);
  if (frame_index_ < SpriteCount()) return;
  if (loop_flag) {
    frame_count_ = 0;
    frame_index_ = 0;
  } else {
    // The renderer keeps the last sprite shown; the index names it.
    state_ = State::Stop;
    frame_index_ = std::max(SpriteCount() - 1, 0);
  }
}

void SpriteTrack::Update() {
  if (state_ != State::Play || frame_index_ >= SpriteCount()) return;
  const std::string& name = names_[static_cast<std::size_t>(frame_index_)];
  if (!name.empty()) ShowSprite(frame_count_, name);
}

void SpriteTrack::Describe(engine::TypeBuilder<SpriteTrack>& t) {
  t.Field("anime_sprite_names", &SpriteTrack::anime_sprite_names)
      .Field("anime_frames", &SpriteTrack::anime_frames)
      .Field("loop_flag", &SpriteTrack::loop_flag)
      .Action("Stop", &SpriteTrack::Stop);
}

}  // namespace game
