/*
 * Plays named states by keeping two values, the index of the current state and the seconds played
 * in it, and derives normalised time from them on request. Play sets both; frame stepping, Step
 * and StepFixed all move the seconds on through Animator::Advance. Names resolve through an index
 * built once, on waking or at the first look-up. Animators holds the enabled players and drives
 * them from one piece of Late-stage frame work.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/JsonRecord.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// How near a whole number of passes a normalised time must be to count as it:
// far below one frame of any state, far above the rounding of summed steps.
constexpr double kPassEpsilon = 1e-9;

// The length a state plays with: a negative or non-finite one (logged when
// the state is indexed) plays as 0.
double LengthOf(const AnimatorState& s) { return s.length > 0 && std::isfinite(s.length) ? s.length : 0.0; }

}  // namespace

std::string Animator::Where() const { return "Animator on '" + object().Path() + "'"; }

// The first state starts only if it was indexed: an unnamed one leaves the player idle without a
// second error. An unknown default_state also leaves it idle, with no fall back to the first
// state.
void Animator::Awake() {
  EnsureIndexed();
  if (!default_state.empty())
    Play(default_state);
  else if (!states.empty() && IndexOf(states.front().name) == 0)
    Play(states.front().name);
}

void Animator::OnEnable() { world().State<Animators>().Add(this); }
void Animator::OnDisable() { world().State<Animators>().Remove(this); }

// Runs once, so a state pushed straight into the list afterwards is not found by name.
void Animator::EnsureIndexed() const {
  if (indexed_) return;
  indexed_ = true;
  index_.reserve(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) Index(i);
}

bool Animator::Index(std::size_t i) const {
  const AnimatorState& s = states[i];
  if (s.name.empty()) {
    world().log().Error(Where() + ": state " + std::to_string(i) + " has no name; left out");
    return false;
  }
  // The negated comparison catches NaN as well as negatives. The state is still indexed and
  // playable.
  if (!(s.length >= 0) || !std::isfinite(s.length)) {
    world().log().Error(Where() + ": state '" + s.name + "' has length " + std::to_string(s.length) +
                        "; plays as 0");
  }
  if (!index_.emplace(s.name, static_cast<int>(i)).second) {
    world().log().Error(Where() + ": state '" + s.name + "' is listed twice; the first is kept");
    return false;
  }
  return true;
}

int Animator::IndexOf(std::string_view name) const {
  EnsureIndexed();
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

bool Animator::AddState(std::string name, double length, bool loop) {
  // Must come before the push: a first indexing done after it would already hold the new state,
  // and Index would then report it as listed twice.
  EnsureIndexed();
  // Validated like a listed state, but refused rather than kept when its name is bad.
  if (name.empty() || index_.find(std::string_view(name)) != index_.end()) {
    world().log().Error(Where() + ": state '" + name + "' " + (name.empty() ? "has no name" : "exists") +
                        "; not added");
    return false;
  }
  // The list may reallocate here; the playing state is held as an index, so it stays valid.
  states.push_back(AnimatorState{std::move(name), length, loop});
  return Index(states.size() - 1);
}

bool Animator::Play(std::string_view state, double normalized_time) {
  const int i = IndexOf(state);
  if (i < 0) {
    std::string line = Where() + ": no state '" + std::string(state) + "'";
    if (current_ >= 0) line += "; keeps playing '" + CurrentState() + "'";
    world().log().Error(line);
    return false;
  }
  current_ = i;
  const AnimatorState& s = states[static_cast<std::size_t>(i)];
  // For a 2 s state, a start at 1.5 gives 3 s when it loops, but is capped at 1 and gives 2 s when
  // it does not.
  double n = std::isfinite(normalized_time) && normalized_time > 0 ? normalized_time : 0.0;
  if (!s.loop) n = std::min(n, 1.0);
  time_ = n * LengthOf(s);
  return true;
}

void Animator::Step(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    world().log().Error(Where() + ": step of " + std::to_string(seconds) + " s refused");
    return;
  }
  Advance(seconds);
}

void Animator::StepFixed() { Advance(kFixedStepSeconds); }

std::vector<std::string_view> Animator::ClipNames() const {
  EnsureIndexed();
  std::vector<std::string_view> names;
  names.reserve(index_.size());
  // Walks the list rather than the hash map to keep listed order; a repeated name maps to its
  // first position, so later copies fail the index test.
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto it = index_.find(std::string_view(states[i].name));
    if (it != index_.end() && it->second == static_cast<int>(i)) names.emplace_back(states[i].name);
  }
  return names;
}

std::optional<double> Animator::ClipLength(std::string_view name) const {
  const AnimatorState* s = FindState(name);
  if (s == nullptr) return std::nullopt;
  return LengthOf(*s);
}

void Animator::Advance(double seconds) {
  // The list is a public field and may have shrunk since Play, hence the upper bound check.
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return;
  const double rate = speed > 0 ? static_cast<double>(speed) : 0.0;  // NaN stands still too
  const AnimatorState& s = states[static_cast<std::size_t>(current_)];
  const double length = LengthOf(s);
  if (length == 0) {
    time_ = 0;
    return;
  }
  time_ += seconds * rate;
  // A looping state's time is never wrapped, which is what lets normalised time count passes.
  if (!s.loop && time_ > length) time_ = length;
}

const std::string& Animator::CurrentState() const {
  // A reference is returned, so the empty name needs storage that outlives the call.
  static const std::string kNone;
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return kNone;
  return states[static_cast<std::size_t>(current_)].name;
}

double Animator::CurrentLength() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return 0;
  return LengthOf(states[static_cast<std::size_t>(current_)]);
}

bool Animator::CurrentLoops() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return false;
  return states[static_cast<std::size_t>(current_)].loop;
}

double Animator::NormalizedTime() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return 0;
  const AnimatorState& s = states[static_cast<std::size_t>(current_)];
  const double length = LengthOf(s);
  // Avoids dividing 0 by 0 and reads as played through.
  if (length == 0) return 1;
  double n = time_ / length;
  const double whole = std::round(n);
  // Steps summing to 0.9999999999999 of a pass read as exactly 1, so a test for >= 1 does not come
  // a frame late.
  if (std::abs(n - whole) < kPassEpsilon) n = whole;
  return s.loop ? n : std::min(n, 1.0);
}

// ---- Animators ----------------------------------------------------------------

Animators::Animators(World& world) : world_(world) {
  // The callback captures this, so the destructor has to remove the work.
  work_id_ = world_.AddFrameWork(FrameStage::Late, [this] { Advance(world_.time().delta); });
}

Animators::~Animators() { world_.RemoveFrameWork(work_id_); }

// The player itself stores its place in the set, through the member pointer; Remove must name the
// same member.
void Animators::Add(Animator* player) { players_.Add(player, &Animator::step_index_); }

void Animators::Remove(Animator* player) { players_.Remove(player, &Animator::step_index_); }

// Stepping calls nothing outside the players, so the list cannot change under it.
void Animators::Advance(double scaled_delta) {
  // auto_step is read on each pass, so switching it needs no change to the list.
  for (Animator* p : players_)
    if (p->auto_step) p->Advance(scaled_delta);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  // The Play action starts the state from its beginning and drops the result, so an unknown name
  // shows only in the log.
  t.Field("states", &Animator::states)
      .Field("default_state", &Animator::default_state)
      .Field("speed", &Animator::speed)
      .Field("auto_step", &Animator::auto_step)
      .Action("Play", [](Animator& a, std::string_view state) { a.Play(state); });
}

}  // namespace engine
