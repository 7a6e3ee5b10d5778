#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Animator;
class SpriteRenderer;
struct Material;
}  // namespace engine

namespace game {

// The rig of a multi-part enemy: several part renderers moved by one
// animation-state player, played by state name and stepped by hand, one
// exact fixed step (1/60 s) per counted step while it plays and enemy
// animation runs (EnemyAnimator::IsStepping): frozen in a paused battle,
// always running outside one.
//
// Template: {"type": "EnemyMultiPartsAnimeController", "sprites": ["Body",
// "Body/Arm"], "anime": "."} with an engine Animator on the named object.
class EnemyMultiPartsAnimeController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyMultiPartsAnimeController>& t);
  static constexpr std::string_view kTypeName = "EnemyMultiPartsAnimeController";
  static constexpr std::string_view kDefaultAnime = "Idle";
  enum class State : int { None = 0, Play = 1, Stop = 2 };

  // ---- Designer fields ----
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;  // the parts
  engine::Ref<engine::Animator> anime;

  // One counted step while playing (and enemy animation runs).
  void FixedUpdate() override;

  // Plays the player's clip of that name from its start, the player's own
  // stepping off, the count at 0 and the duration the clip's length. A name
  // with no clip (or no player) stops the rig, logged, and counts as a
  // clip of 0 steps: finished, and on a loop frame at count 0.
  void PlayAnime(std::string_view name);
  void PlayDefault() { PlayAnime(kDefaultAnime); }
  void Stop() { state_ = State::Stop; }
  // Stop while paused, Play after; the state and its place stay as they were.
  void Pause(bool isPause) { state_ = isPause ? State::Stop : State::Play; }

  // The count has reached the clip's length in steps: int(duration × 60).
  // A clip of 0 steps is finished at once.
  bool IsFinish() const;
  // The count is a whole number of the clip's steps, 0 included. A clip of
  // 0 steps loops only at count 0 (a count modulo 0 is the count itself).
  bool IsLoopFrame() const;

  void SetMaterial(const engine::Material& material);
  void SetMaterialFloat(std::string_view name, float value);

  const std::vector<engine::Ref<engine::SpriteRenderer>>& GetAllSprites() const { return sprites; }
  const std::string& GetPlayingAnime() const { return playing_anime_; }

  // ---- State (read by kinds and tests) ----
  State GetState() const { return state_; }
  int FrameCount() const { return frame_count_; }
  float Duration() const { return duration_; }  // seconds of the playing clip

 private:
  // The clip's length in whole steps.
  int DurationSteps() const;

  State state_ = State::None;
  int frame_count_ = 0;
  float duration_ = 1;
  std::string playing_anime_{kDefaultAnime};
};

}  // namespace game
