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

// One sprite track: a list of sprite names of an atlas, each shown for a
// number of counted steps. While it plays, its step count rises by one on
// every fixed step the battle's animation runs (IsStepping) and the sprite
// for the count is shown through its kind's controller on every rendered
// frame. Past the last sprite it starts again at step 0 with loop_flag, or
// stops on the last sprite shown without. The controller starts and stops it.
// The walking enemies' and the bullets' (and pickups') tracks are its kinds.
//
// Template fields: "anime_sprite_names": ["front_01.png", "front_02.png"],
// "anime_frames": [10, 10], "loop_flag": true. A file extension on a name is
// ignored. Lists of unequal length play the shorter length, and a negative
// step count counts as 0 (each logged once, when it wakes).
class SpriteTrack : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SpriteTrack>& t);
  enum class State : int { None = 0, Play = 1, Stop = 2 };

  // ---- Designer fields ----
  std::vector<std::string> anime_sprite_names;
  std::vector<int> anime_frames;  // steps each sprite is shown
  bool loop_flag = true;          // starts again after the last sprite; off: stops on it

  // Whether enemy animation steps now: while the battle is CONTROLABLE when
  // a battle scene exists, always when none does (menus, previews).
  static bool IsStepping(engine::World& world);

  void Awake() override;
  // One counted step while playing (and IsStepping).
  void FixedUpdate() override;
  // The sprite for the count, asked of the controller while playing.
  void Update() override;

  // Plays from that step count (0: the first sprite).
  void PlayForward(int frame);
  void Stop();
  void EndAnime() { Stop(); }
  // The first sprite whose running total of steps exceeds frame; the number
  // of sprites when none does (a count past the end, or a negative count is
  // taken as 0).
  int GetIndexFromFrame(int frame) const;

  // ---- State (read by the controller and tests) ----
  State GetState() const { return state_; }
  bool IsPlaying() const { return state_ == State::Play; }
  int FrameCount() const { return frame_count_; }
  int FrameIndex() const { return frame_index_; }
  // Sprites that play: the shorter of the two lists.
  int SpriteCount() const { return static_cast<int>(ends_.size()); }
  // The name of sprite i without its extension; empty outside the list.
  std::string_view SpriteName(int i) const;

 protected:
  // Shows the sprite of that name for the count; the kind's controller does.
  virtual void ShowSprite(int frame, const std::string& name) = 0;

 private:
  // Prepares the names without extension and the running totals, once.
  void Prepare();

  std::vector<std::string> names_;  // without extension
  std::vector<int> ends_;           // running total of steps up to and including each sprite
  bool prepared_ = false;
  int frame_count_ = 0;
  int frame_index_ = 0;
  State state_ = State::None;
};

}  // namespace game
