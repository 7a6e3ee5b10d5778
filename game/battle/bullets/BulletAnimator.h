#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class World;
}

namespace game {

class BulletAnimeController;

// One picture track of a bullet (or a pickup): a list of sprite names of its
// controller's atlas, each cell shown for a number of steps. While it plays,
// its step count rises by one on every fixed step the track runs (IsStepping)
// and the picture for the count is asked of the controller on every rendered
// frame. Past the last cell it starts again at step 0 with loop_flag, or
// stops on the last picture shown without. The controller starts and stops it.
//
// Template: {"type": "BulletAnimator", "anime_sprite_names": ["orb_01.png",
// "orb_02.png"], "anime_frames": [4, 4], "loop_flag": true}. A file extension
// on a name is ignored. Lists of unequal length play the shorter length, and
// a negative step count counts as 0 (each logged once, when it wakes).
class BulletAnimator : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BulletAnimator>& t);
  enum class State : int { None = 0, Play = 1, Stop = 2 };

  // ---- Designer fields ----
  std::vector<std::string> anime_sprite_names;
  std::vector<int> anime_frames;  // steps each cell is shown
  bool loop_flag = true;

  // Whether tracks step now: while the battle is CONTROLABLE when a battle
  // scene exists, always when none does.
  static bool IsStepping(engine::World& world);

  void Awake() override;
  // One counted step while playing (and IsStepping).
  void FixedUpdate() override;
  // The picture for the count, asked of the controller while playing.
  void Update() override;

  void SetParent(BulletAnimeController* controller);
  // Plays from that step count (0: the first cell; a negative count is 0).
  void PlayForward(int frame);
  void Stop();
  void EndAnime() { Stop(); }
  // The first cell whose running total of steps exceeds frame; the number
  // of cells when none does.
  int GetIndexFromFrame(int frame) const;

  // ---- State (read by the controller and tests) ----
  State GetState() const { return state_; }
  bool IsPlaying() const { return state_ == State::Play; }
  int FrameCount() const { return frame_count_; }
  int FrameIndex() const { return frame_index_; }
  int CellCount() const { return static_cast<int>(ends_.size()); }
  // The name of cell i without its extension; empty outside the list.
  std::string_view SpriteName(int i) const;
  BulletAnimeController* Controller() const;

 private:
  // Prepares the names without extension and the running totals, once.
  void Prepare();

  engine::Ref<BulletAnimeController> controller_;
  std::vector<std::string> names_;  // without extension
  std::vector<int> ends_;           // running total of steps up to and including each cell
  bool prepared_ = false;
  int frame_count_ = 0;
  int frame_index_ = 0;
  State state_ = State::None;
};

}  // namespace game
