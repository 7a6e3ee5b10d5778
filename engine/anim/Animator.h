#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IndexedSet.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

class World;

// One named state of an animation-state player. In a template:
// {"name": "Idle", "length": 1.5, "loop": true}.
struct AnimatorState {
  std::string name;
  double length = 0;  // seconds of one pass; 0 reads as played through at once
  bool loop = false;  // starts again at its end (normalised time keeps counting)

  static auto Fields() {
    return std::make_tuple(Field("name", &AnimatorState::name), Field("length", &AnimatorState::length),
                           Field("loop", &AnimatorState::loop));
  }
};

// An animation-state player: plays one of its named states at a time and
// tells how far it has got.
//
// Normalised time is the seconds played of the state over its length. It
// reaches 1 at the end of the first pass; a looping state keeps counting
// (1.5 is halfway through its second pass, so "has played through once" is
// NormalizedTime() >= 1 for both kinds), a non-looping one stays at 1, and a
// state of length 0 reads 1 at once. A sum of frame times that misses a
// pass's end by rounding alone counts as at the end.
//
// Stepping: while the player is active and enabled and auto_step is on, once
// per frame in the Late stage by the frame's scaled time times speed (a
// player started during the frame steps in that frame); with auto_step off
// only Step and StepFixed move it. A disabled player keeps its state and time.
//
// The state names are indexed when the player wakes (or at its first look-up);
// states added later go through AddState. When it wakes the player starts
// default_state, or the first state when that is empty.
class Animator : public Component {
 public:
  static constexpr double kFixedStepSeconds = 1.0 / 60.0;
  static void Describe(TypeBuilder<Animator>& t);
  // Designer fields.
  std::vector<AnimatorState> states;
  std::string default_state;  // played when the player wakes; empty: the first state
  float speed = 1;            // multiplies every step; 0 (or below) stands still
  bool auto_step = true;      // stepped by the frame's scaled time; off: only by Step

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts a state at a normalised time (0: its start). The time is at least
  // 0 (a value that is not a finite number counts as 0) and at most 1 for a
  // non-looping state. An unknown name is a logged error naming the object
  // and the state, and the player keeps what it was playing. True when started.
  bool Play(std::string_view state, double normalized_time = 0);
  // Moves the playing state on by seconds × speed, whatever auto_step says. A
  // negative or non-finite step is a logged error and moves nothing.
  void Step(double seconds);
  // One hand step of exactly one fixed step (1/60 s) × speed, whatever
  // auto_step says: a player stepped once per fixed step by its owner keeps
  // step with the fixed clock (120 steps play a 2 s state through).
  void StepFixed();
  // Starts a state at its start (Play(state, 0)), also when it is already playing.
  bool JumpToStart(std::string_view state) { return Play(state, 0); }
  // Automatic stepping by frame time on or off (the auto_step field); off,
  // the player moves only by Step and StepFixed.
  void SetAutoStep(bool on) { auto_step = on; }

  // The clips (states) a caller may play, by name in listed order, and the
  // seconds one pass of each plays (a bad length reads 0). A name listed
  // twice or left unnamed is not a clip. The views last until a state is added.
  std::vector<std::string_view> ClipNames() const;
  std::optional<double> ClipLength(std::string_view name) const;

  // The state playing; empty when none.
  const std::string& CurrentState() const;
  bool HasCurrentState() const { return current_ >= 0; }
  // 0 when no state plays.
  double NormalizedTime() const;
  // Seconds into the playing state, earlier passes included (a non-looping
  // state stops at its length).
  double StateTime() const { return time_; }
  // Length and loop flag of the playing state (0 and false when none).
  double CurrentLength() const;
  bool CurrentLoops() const;

  // The state of that name, or null. The pointer lasts until a state is added.
  const AnimatorState* FindState(std::string_view name) const;
  bool HasState(std::string_view name) const { return FindState(name) != nullptr; }
  // Adds a state; an empty or taken name is a logged error and adds nothing,
  // a negative length is logged and taken as 0. True when added.
  bool AddState(std::string name, double length, bool loop);

 private:
  friend class Animators;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  void EnsureIndexed() const;
  // Checks a state and enters it in the index; false when it is left out.
  bool Index(std::size_t i) const;
  int IndexOf(std::string_view name) const;
  void Advance(double seconds);
  std::string Where() const;

  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  mutable bool indexed_ = false;
  int current_ = -1;
  double time_ = 0;
  std::ptrdiff_t step_index_ = -1;  // place in Animators' list, -1 when not stepped
};

// The World's stepped animation players (world.State<Animators>()): the
// active, enabled ones, advanced once per frame in the Late stage.
class Animators {
 public:
  explicit Animators(World& world);
  ~Animators();
  Animators(const Animators&) = delete;
  Animators& operator=(const Animators&) = delete;

  void Add(Animator* player);
  void Remove(Animator* player);
  std::size_t Count() const { return players_.size(); }
  // Steps every listed player whose auto_step is on.
  void Advance(double scaled_delta);

 private:
  World& world_;
  int work_id_ = 0;
  IndexedSet<Animator> players_;
};

}  // namespace engine
