/*
 * Reads touch scripts from JSON and plays them into an Input frame by frame. Parse and Load both
 * lead to ParseChecked, which checks the values, flattens included files into one list of steps
 * and refuses a bad script with an error naming the place. At run time Feed first injects the
 * script's own events that are due, then lets Advance work on the current step until it is done or
 * Fail stops the steps. The place reached (next_, step_, phase_ and the counters) is kept in the
 * object between calls, so a step can last many frames.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using nlohmann::json;

// Every number is range-checked before it is converted, so no value of the
// file reaches a float or int it does not fit.
constexpr double kMaxScreenSide = 32768;  // pixels
// Coordinates may be negative or lie beyond the screen; only their size is limited.
constexpr double kMaxCoordinate = 1e6;    // pixels either side of the screen's origin
// Far below the int64 limit, so sums and differences of a few such frame numbers cannot overflow.
constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();  // over a year at 60 per second

// The stream's default precision is six significant digits, so a limit of 1000000 reads as 1e+06
// in a message.
std::string Format(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A JSON value for an error message: the number itself, or what kind of value it is.
std::string Describe(const json& j) {
  // Only fractional numbers are shortened by Format; integers are dumped below with all their
  // digits, so an oversized one can be recognized in the message.
  if (j.is_number_float()) return Format(j.get<double>());
  if (j.is_number()) return j.dump();
  if (j.is_null()) return "null";
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a boolean";
  return std::string("a ") + j.type_name();
}

// A number from lo to hi, or nullopt with the error naming the place.
std::optional<double> CheckedReal(const json& j, const std::string& place, double lo, double hi,
                                  std::string& error) {
  // The comma expression sets the error and then returns its right-hand side, nullopt. The same
  // form is used for failures throughout the parsing code.
  if (!j.is_number()) return error = place + " must be a number, not " + Describe(j), std::nullopt;
  const double v = j.get<double>();  // defined for every stored kind of number
  // NaN compares false with both limits, so the range tests alone would let it through.
  if (!std::isfinite(v) || v < lo || v > hi)
    return error = place + ": " + Describe(j) + " is out of range (" + Format(lo) + " to " + Format(hi) + ")",
           std::nullopt;
  return v;
}

// An integer from lo to hi (hi not negative), or nullopt with the error naming the place.
std::optional<std::int64_t> CheckedInteger(const json& j, const std::string& place, std::int64_t lo,
                                           std::int64_t hi, std::string& error) {
  // The stored type decides, not the value: 3.0 is stored as a float and refused.
  if (!j.is_number_integer())
    return error = place + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not " + Describe(j),
           std::nullopt;
  // A non-negative integer is stored unsigned and may lie past the int64 range.
  std::optional<std::int64_t> v;
  // The unsigned value is compared with hi before it is converted. 18446744073709551615 thus
  // leaves v empty and is reported as out of range, where a plain cast would have made it -1.
  if (!j.is_number_unsigned())
    v = j.get<std::int64_t>();
  else if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi))
    v = static_cast<std::int64_t>(j.get<std::uint64_t>());
  if (!v || *v < lo || *v > hi)
    return error = place + ": " + Describe(j) + " is out of range (" + std::to_string(lo) + " to " +
                   std::to_string(hi) + ")",
           std::nullopt;
  return v;
}

// n numbers from lo to hi under `name`: "name[i]" is the place of each.
bool ReadNumbers(const json& j, const char* name, const char* shape, std::size_t n, double lo, double hi,
                 float* out, std::string& error) {
  // The count must match exactly; a list that is too long is refused like one that is too short.
  if (!j.is_array() || j.size() != n) return error = std::string(name) + ": expected " + shape, false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = CheckedReal(j[i], std::string(name) + "[" + std::to_string(i) + "]", lo, hi, error);
    if (!v) return false;
    // On a later failure the earlier elements of out are already written, so the caller must not
    // use out after a false return.
    out[i] = static_cast<float>(*v);
  }
  return true;
}

// The match is exact, including case. "stationary" is not accepted: EndFrame gives a touch that
// phase, a script does not.
std::optional<TouchPhase> PhaseOf(const std::string& s) {
  if (s == "began") return TouchPhase::Began;
  if (s == "moved") return TouchPhase::Moved;
  if (s == "ended") return TouchPhase::Ended;
  if (s == "canceled") return TouchPhase::Canceled;
  return std::nullopt;
}

std::optional<InputScript::Event> ParseTouch(const json& t, std::int64_t frame, const std::string& where,
                                             std::string& error) {
  if (!t.is_object()) return error = where + ": expected an object, not " + Describe(t), std::nullopt;
  InputScript::Event e;
  e.frame = frame;
  // Without an 'id' the event keeps the default of Event, so a script with one finger can leave it
  // out.
  if (auto id = t.find("id"); id != t.end()) {
    const auto v = CheckedInteger(*id, where + ": 'id'", std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max(), error);
    if (!v) return std::nullopt;
    e.id = static_cast<int>(*v);
  }
  auto ph = t.find("phase");
  std::optional<TouchPhase> phase =
      ph != t.end() && ph->is_string() ? PhaseOf(ph->get<std::string>()) : std::nullopt;
  // A missing phase, one that is not a string and an unknown word all arrive here as an empty
  // optional and share one message.
  if (!phase) return error = where + ": 'phase' must be began, moved, ended or canceled", std::nullopt;
  e.phase = *phase;
  const auto x = t.find("x"), y = t.find("y");
  const bool has_x = x != t.end(), has_y = y != t.end();
  const bool needs_position = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
  // Began and moved need both coordinates. Ended and canceled may leave both out, but giving just
  // one is an error for every phase.
  if ((needs_position && (!has_x || !has_y)) || has_x != has_y)
    return error = where + ": 'x' and 'y' are needed together", std::nullopt;
  if (has_x) {
    const auto vx = CheckedReal(*x, where + ": 'x'", -kMaxCoordinate, kMaxCoordinate, error);
    if (!vx) return std::nullopt;
    const auto vy = CheckedReal(*y, where + ": 'y'", -kMaxCoordinate, kMaxCoordinate, error);
    if (!vy) return std::nullopt;
    e.position = {static_cast<float>(*vx), static_cast<float>(*vy)};
    // Inject reads this flag to tell an ended touch given at 0, 0 from one given without a
    // position.
    e.has_position = true;
  }
  return e;
}

// The frame entries of a list into out, in file order (sorted by the caller).
bool ParseFrames(const json& frames, std::vector<InputScript::Event>& out, const std::string& prefix,
                 std::string& error) {
  if (!frames.is_array()) return error = prefix + "expected a list of frame entries", false;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& entry = frames[i];
    const std::string where = prefix + "frame entry " + std::to_string(i);
    if (!entry.is_object()) return error = where + ": expected an object, not " + Describe(entry), false;
    auto fr = entry.find("frame");
    // A missing key needs its own check, since CheckedInteger can only judge a value that is
    // there.
    if (fr == entry.end())
      return error = where + ": 'frame' must be an integer from 1 to " + std::to_string(kMaxFrame), false;
    const auto frame = CheckedInteger(*fr, where + ": 'frame'", 1, kMaxFrame, error);
    if (!frame) return false;
    auto touches = entry.find("touches");
    if (touches == entry.end() || !touches->is_array())
      return error = where + ": expected a 'touches' list", false;
    for (std::size_t k = 0; k < touches->size(); ++k) {
      auto e = ParseTouch((*touches)[k], *frame, where + ", touch " + std::to_string(k), error);
      if (!e) return false;
      out.push_back(*e);
    }
  }
  // Feed and Advance stop at the first event that is not yet due, so the events must be in frame
  // order. The sort has to be stable: a press and a release of one id in the same frame must keep
  // their file order.
  std::stable_sort(out.begin(), out.end(), [](const InputScript::Event& a, const InputScript::Event& b) {
    return a.frame < b.frame;
  });
  return true;
}

// An optional integer field of a step.
bool ReadStepInteger(const json& step, const char* key, const std::string& where, std::int64_t lo,
                     std::int64_t hi, std::int64_t& out, std::string& error) {
  auto it = step.find(key);
  // An absent key is no error: out keeps the value the caller put there, which is how the defaults
  // of Step stay in force.
  if (it == step.end()) return true;
  const auto v = CheckedInteger(*it, where + ": '" + key + "'", lo, hi, error);
  if (!v) return false;
  out = *v;
  return true;
}

std::optional<std::string> ReadStepText(const json& j, const std::string& place, std::string& error) {
  if (!j.is_string() || j.get<std::string>().empty())
    return error = place + " must be a non-empty string", std::nullopt;
  return j.get<std::string>();
}

// Includes nest at most this deep, so a file that includes itself is refused.
constexpr int kMaxIncludeDepth = 8;
constexpr const char* kStepKinds = "'tap', 'scene', 'play', 'frames' or 'include'";

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  // Every value is checked before it is read, so nothing here should throw;
  // if a JSON call does all the same, the script is refused, not the program.
  try {
    // With an empty directory, the names in 'include' and 'play' steps resolve against the
    // process's working directory.
    return ParseChecked(text, {}, "script", 0, error);
  } catch (const std::exception& e) {
    error = std::string("unreadable: ") + e.what();
    return std::nullopt;
  }
}

// Does the work for Parse and LoadNested. A root that is not an object is taken as the bare list
// of frame entries; an object may hold 'screen', 'safe_area', 'frames' and 'steps', and needs at
// least one of the last two. dir is where nested names are looked up, label names the script in
// run-time messages, and depth counts the files above this one.
std::optional<InputScript> InputScript::ParseChecked(std::string_view text, const std::filesystem::path& dir,
                                                     const std::string& label, int depth,
                                                     std::string& error) {
  std::string reason;
  std::optional<json> parsed = ParseOutsideJson(text, &reason);
  if (!parsed) return error = "not valid JSON: " + reason, std::nullopt;
  // frames and steps below point into root, so it has to stay alive and unchanged until the
  // function returns.
  const json root = std::move(*parsed);
  InputScript script;
  const json* frames = &root;
  const json* steps = nullptr;
  if (root.is_object()) {
    if (auto s = root.find("screen"); s != root.end()) {
      float wh[2];
      if (!ReadNumbers(*s, "screen", "[width, height]", 2, 1, kMaxScreenSide, wh, error)) return std::nullopt;
      // The cast drops fractions, so 640.5 becomes 640. The lower limit of 1 keeps the result from
      // becoming 0, which SetScreenSize refuses.
      script.screen_ = std::make_pair(static_cast<int>(wh[0]), static_cast<int>(wh[1]));
    }
    if (auto s = root.find("safe_area"); s != root.end()) {
      float r[4];
      if (!ReadNumbers(*s, "safe_area", "[x, y, width, height]", 4, -kMaxCoordinate, kMaxCoordinate, r,
                       error))
        return std::nullopt;
      script.safe_area_ = Rect{r[0], r[1], r[2], r[3]};
    }
    auto f = root.find("frames");
    auto st = root.find("steps");
    if (f == root.end() && st == root.end()) return error = "no 'frames' list", std::nullopt;
    frames = f != root.end() ? &*f : nullptr;
    steps = st != root.end() ? &*st : nullptr;
  }
  if (frames != nullptr && !ParseFrames(*frames, script.events_, "", error)) return std::nullopt;
  if (steps == nullptr) return script;
  if (!steps->is_array()) return error = "'steps' must be a list of steps", std::nullopt;
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const json& step = (*steps)[i];
    const std::string where = "step " + std::to_string(i);
    if (!step.is_object()) return error = where + ": expected an object, not " + Describe(step), std::nullopt;
    Step s;
    // Included steps end up in the including script's list, so each step carries the name of its
    // own file and its index there for Fail to report.
    s.where = label + ", " + where;
    if (auto inc = step.find("include"); inc != step.end()) {
      auto name = ReadStepText(*inc, where + ": 'include'", error);
      if (!name) return std::nullopt;
      // The outermost file has depth 0. A file that includes itself is read at depths 0 to 7, and
      // the include met at depth 7 is refused because 7 + 1 reaches 8.
      if (depth + 1 >= kMaxIncludeDepth)
        return error = where + ": includes nest deeper than " + std::to_string(kMaxIncludeDepth),
               std::nullopt;
      std::string nested_error;
      // The name is relative to the directory of the file that holds the step, not to that of the
      // outermost script.
      auto nested = LoadNested(dir / *name, depth + 1, nested_error);
      if (!nested) return error = where + ": " + nested_error, std::nullopt;
      // An include takes over nothing but the steps, so frame entries would be lost silently if
      // they were not refused.
      if (!nested->events_.empty())
        return error = where + ": the included script '" + *name + "' has frame entries; play it instead",
               std::nullopt;
      for (Step& n : nested->steps_) script.steps_.push_back(std::move(n));
      // A step with 'include' is replaced by the nested steps; its other keys are not read, and s
      // is discarded.
      continue;
    }
    // The first key found in the order tap, scene, play, frames decides the kind, so a step with
    // both 'tap' and 'scene' is a tap.
    if (auto tap = step.find("tap"); tap != step.end()) {
      auto path = ReadStepText(*tap, where + ": 'tap'", error);
      if (!path) return std::nullopt;
      s.kind = Step::Kind::Tap;
      s.target = *path;
      std::int64_t index = 0;
      // The lower limits differ: a settle of 0 presses without waiting, while until_gone and
      // gone_frames must be at least 1 when given. AdvanceTap reads an until_gone of 0 as no
      // repeating.
      if (!ReadStepInteger(step, "index", where, 0, 1'000'000, index, error) ||
          !ReadStepInteger(step, "settle", where, 0, kMaxFrame, s.settle, error) ||
          !ReadStepInteger(step, "until_gone", where, 1, kMaxFrame, s.until_gone, error) ||
          !ReadStepInteger(step, "gone_frames", where, 1, kMaxFrame, s.gone_frames, error))
        return std::nullopt;
      s.index = static_cast<int>(index);
      if (auto at = step.find("at"); at != step.end()) {
        float xy[2];
        // The temporary string behind c_str() lives until the end of the whole call expression, so
        // the pointer is valid while ReadNumbers runs.
        if (!ReadNumbers(*at, (where + ": 'at'").c_str(), "[x, y] fractions", 2, 0, 1, xy, error))
          return std::nullopt;
        s.has_at = true;
        s.at = {xy[0], xy[1]};
      }
    } else if (auto scene = step.find("scene"); scene != step.end()) {
      auto name = ReadStepText(*scene, where + ": 'scene'", error);
      if (!name) return std::nullopt;
      s.kind = Step::Kind::Scene;
      s.target = *name;
    } else if (auto play = step.find("play"); play != step.end()) {
      auto name = ReadStepText(*play, where + ": 'play'", error);
      if (!name) return std::nullopt;
      std::string nested_error;
      auto nested = LoadNested(dir / *name, depth + 1, nested_error);
      if (!nested) return error = where + ": " + nested_error, std::nullopt;
      // A Play step copies only events and a screen size, so nested steps would be lost; they have
      // to be included.
      if (!nested->steps_.empty())
        return error = where + ": the played script '" + *name + "' has steps; include it instead",
               std::nullopt;
      s.kind = Step::Kind::Play;
      s.target = *name;
      // The events are stored in the step itself, so playing it later reads no file and a missing
      // file shows up at load time.
      s.events = std::move(nested->events_);
      s.screen = nested->screen_;
    } else if (auto inline_frames = step.find("frames"); inline_frames != step.end()) {
      s.kind = Step::Kind::Play;
      s.target = "inline frames";
      if (!ParseFrames(*inline_frames, s.events, where + ": ", error)) return std::nullopt;
    } else {
      return error = where + ": expected one of " + kStepKinds, std::nullopt;
    }
    // 'first_frame' and 'seed' are read for played steps, 'limit' for taps and scenes; on the
    // other kinds these keys are ignored.
    if (s.kind == Step::Kind::Play) {
      if (!ReadStepInteger(step, "first_frame", where, 1, kMaxFrame, s.first_frame, error))
        return std::nullopt;
      if (auto seed = step.find("seed"); seed != step.end()) {
        // The upper limit is that of int64, the type CheckedInteger returns; with 0 as the lower
        // limit the cast to unsigned keeps the value.
        const auto v =
            CheckedInteger(*seed, where + ": 'seed'", 0, std::numeric_limits<std::int64_t>::max(), error);
        if (!v) return std::nullopt;
        s.reseed = true;
        s.seed = static_cast<std::uint64_t>(*v);
      }
    } else if (!ReadStepInteger(step, "limit", where, 1, kMaxFrame, s.limit, error)) {
      return std::nullopt;
    }
    script.steps_.push_back(std::move(s));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  try {
    return LoadNested(file, 0, error);
  } catch (const std::exception& e) {
    error = file.string() + ": unreadable: " + e.what();
    return std::nullopt;
  }
}

// Reads one file and parses it with its own directory as the base for nested names. It may throw;
// Load catches that for the whole chain of nested files.
std::optional<InputScript> InputScript::LoadNested(const std::filesystem::path& file, int depth,
                                                   std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status))
    return error = file.string() + ": cannot read (no such file)", std::nullopt;
  // On some platforms a directory can be opened as a stream and fails only on reading, so the kind
  // of file is checked first.
  if (!std::filesystem::is_regular_file(status))
    return error = file.string() + ": cannot read (not a regular file)", std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = file.string() + ": cannot read", std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  auto script = ParseChecked(text.str(), file.parent_path(), file.filename().string(), depth, error);
  // Each level adds its own file name, so an error in a nested file reads as a path to it: outer
  // file, step, inner file, reason.
  if (!script) error = file.string() + ": " + error;
  return script;
}

void InputScript::ApplyScreen(Input& input) const {
  // The size goes first, because SetScreenSize resets the safe area to the whole screen and would
  // undo the line below.
  if (screen_) input.SetScreenSize(screen_->first, screen_->second);
  if (safe_area_) input.SetSafeArea(*safe_area_);
}

namespace {

void Inject(Input& input, const InputScript::Event& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      input.Press(e.id, e.position);
      break;
    case TouchPhase::Moved:
      input.Move(e.id, e.position);
      break;
    case TouchPhase::Ended:
      // Release takes no position, so a finger that lifts elsewhere is moved there first.
      // FindTouch sees only listed touches, so a held-back finger is released without the move.
      if (e.has_position) {
        const Touch* t = input.FindTouch(e.id);
        if (t && !(t->position == e.position)) input.Move(e.id, e.position);
      }
      input.Release(e.id);
      break;
    case TouchPhase::Canceled:
    // PhaseOf does not produce Stationary; the label keeps the switch complete.
    case TouchPhase::Stationary:
      input.Cancel(e.id);
      break;
  }
}

// The objects under parent (the roots when null) matching the segments from
// the first, in tree order.
void Match(const std::vector<SceneObject*>& level, std::string_view path, std::vector<SceneObject*>& out) {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneObject* o : level) {
    // An object being destroyed is passed over together with all that lies under it. Inactive
    // objects do match, so they count towards a step's 'index'.
    if (o->IsBeingDestroyed() || (head != "*" && o->name() != head)) continue;
    if (slash == std::string_view::npos)
      out.push_back(o);
    else
      Match(o->children(), rest, out);
  }
}

// Shown: active in the hierarchy and, with a Selectable, interactable.
bool Shown(const SceneObject* o) {
  // Null counts as not shown, so callers can pass the result of a search that found nothing.
  if (o == nullptr || !o->activeInHierarchy()) return false;
  const Selectable* s = o->GetComponent<Selectable>();
  return s == nullptr || s->IsInteractable();
}

}  // namespace

void InputScript::FindAll(const World& world, std::string_view path, std::vector<SceneObject*>& out) {
  out.clear();
  // An empty path finds nothing; Match would take it as a search for roots with an empty name.
  if (!path.empty()) Match(world.roots(), path, out);
}

// Injects every event up to and including the given frame, so events of skipped frames are caught
// up in order. next_ only moves forward here, so no event is injected twice.
void InputScript::Feed(Input& input, std::int64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) Inject(input, events_[next_++]);
}

// Injected changes are seen by the next frame, so the events of that frame are the ones due now.
void InputScript::Feed(World& world) { Feed(world, world.time().frame_count + 1); }

void InputScript::Feed(World& world, std::int64_t frame) {
  Feed(Input::Of(world), frame);
  // Several steps can finish in one call, for example a scene step whose scene is already current.
  // Setting phase_ back to Start makes Advance set up its counters for the next step.
  while (!failed_ && step_ < steps_.size() && Advance(world, frame)) {
    ++step_;
    phase_ = Phase::Start;
  }
}

void InputScript::Fail(World& world, const Step& s, const std::string& why) {
  // Ends the loop in Feed for good, while the script's own frame entries still go on being
  // injected.
  failed_ = true;
  std::string line = "input script: " + s.where + " ('" + s.target + "'): " + why;
  // With 5 steps and a failure at step_ 1, the message speaks of 5 - 1 - 1 = 3 steps. When the
  // last step fails, this part is left out.
  if (step_ + 1 < steps_.size())
    line += "; the " + std::to_string(steps_.size() - step_ - 1) + " steps after it do not run";
  world.log().Error(line);
}

// Works on the current step for one frame and returns true once it is done. False means either not
// yet or failed; Feed tells the two apart by failed_.
bool InputScript::Advance(World& world, std::int64_t frame) {
  const Step& s = steps_[step_];
  if (phase_ == Phase::Start) {
    phase_ = Phase::Seek;
    step_start_ = frame;
    count_ = 0;
    played_ = 0;
    // Done once, before the first event goes in, so the played events meet the seed and screen
    // size they ask for from the start.
    if (s.kind == Step::Kind::Play) {
      if (s.reseed) world.random().Seed(s.seed);
      if (s.screen) Input::Of(world).SetScreenSize(s.screen->first, s.screen->second);
    }
  }
  switch (s.kind) {
    case Step::Kind::Scene:
      // Tested before the limit, so a scene that becomes current on the very last frame still
      // counts. With a start at frame 100 and a limit of 60, the step fails at frame 160.
      if (world.CurrentSceneName() == s.target) return true;
      if (frame - step_start_ >= s.limit)
        Fail(world, s, "the scene did not become current within " + std::to_string(s.limit) + " frames");
      return false;
    case Step::Kind::Play: {
      Input& input = Input::Of(world);
      // Shifts the recorded frames so that first_frame falls on the frame the step starts. With a
      // start at 500 and a first_frame of 10, base is 490 and an event of frame 12 goes in at 502.
      // Events from before first_frame are already due and all go in at once, in order.
      const std::int64_t base = step_start_ - s.first_frame;
      while (played_ < s.events.size() && base + s.events[played_].frame <= frame)
        Inject(input, s.events[played_++]);
      if (played_ < s.events.size()) return false;
      // A touch the played script left down is lifted, so that the steps
      // after it start with the fingers up.
      for (const Event& e : s.events)
        if (const Touch* t = input.FindTouch(e.id);
            t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
          input.Release(e.id);
      return true;
    }
    case Step::Kind::Tap:
      return AdvanceTap(world, s, frame);
  }
  return true;
}

// Runs the tap as a small state machine: Seek until the object is shown, Settle for some frames,
// Held while the finger is down and, if until_gone is set, Again until the object has gone.
// Returns true when the step is done.
bool InputScript::AdvanceTap(World& world, const Step& s, std::int64_t frame) {
  // The object is looked up anew each time and not kept between frames, since it may be destroyed
  // or replaced meanwhile. Fewer matches than the index needs count as no object.
  auto target = [&]() -> SceneObject* {
    FindAll(world, s.target, found_);
    return static_cast<std::size_t>(s.index) < found_.size() ? found_[static_cast<std::size_t>(s.index)]
                                                             : nullptr;
  };
  // The point to touch, or nullopt while the object has no rectangle on a canvas.
  auto point = [&](SceneObject* o) -> std::optional<Vec2> {
    const RectTransform* rect = o->GetComponent<RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const std::optional<Rect> r = UiSystem::Of(world).ScreenRect(*rect);
    if (!r) return std::nullopt;
    // The fractions run from the lower-left corner: x 100, width 200 and a fraction of 0.25 touch
    // at 150.
    return Vec2{r->x + r->width * s.at.x, r->y + r->height * s.at.y};
  };
  // Puts the finger down and enters Held. If the object is not shown or has no rectangle, it
  // changes nothing and returns false, and the caller decides how to go on.
  auto press = [&]() {
    SceneObject* o = target();
    const std::optional<Vec2> p = Shown(o) ? point(o) : std::nullopt;
    if (!p) return false;
    Input::Of(world).Press(kTapTouchId, *p);
    phase_ = Phase::Held;
    count_ = 0;
    return true;
  };
  // Measured from the start of the step, so seeking, settling and repeated taps share one limit.
  const bool past_limit = frame - step_start_ >= s.limit;
  switch (phase_) {
    case Phase::Start:
    case Phase::Seek:
      if (Shown(target())) {
        phase_ = Phase::Settle;
        count_ = 0;
        // Runs Settle in the same frame, so a settle of 0 presses at once.
        return AdvanceTap(world, s, frame);
      }
      if (past_limit)
        Fail(world, s, "the object was not shown within " + std::to_string(s.limit) + " frames");
      return false;
    case Phase::Settle:
      // With a settle of 3 and the object first shown at frame 10, the calls at 10, 11 and 12 wait
      // and the one at 13 presses.
      if (count_++ < s.settle) return false;
      if (!press()) {
        // The object vanished or has no rectangle yet, so the search and the settling start over.
        phase_ = Phase::Seek;
        // The limit must be tested here too: an object that is shown but has no rectangle passes
        // Seek every time, so the test there would not be reached.
        if (past_limit) {
          SceneObject* o = target();
          Fail(world, s,
               o != nullptr && Shown(o)
                   ? "the object has no rectangle on a canvas to touch"
                   : "the object was not shown within " + std::to_string(s.limit) + " frames");
        }
      }
      return false;
    case Phase::Held:
      // Pressed for frame N, the touch is Began in N, stays down in N + 1 and is released for N +
      // 2, so the tap spans several frames.
      if (++count_ < 2) return false;
      Input::Of(world).Release(kTapTouchId);
      if (s.until_gone == 0) return true;
      phase_ = Phase::Again;
      count_ = 0;
      gone_ = 0;
      return false;
    // Watches for the object to go after a tap and taps again every until_gone frames. A new press
    // leads back through Held, which returns here with both counters at 0.
    case Phase::Again:
      ++count_;
      if (!Shown(target())) {
        // Gone: the step ends once it has stayed away long enough.
        return ++gone_ >= s.gone_frames;
      }
      // The frames away must be consecutive; an object that flickers back starts the count again.
      gone_ = 0;
      if (count_ < s.until_gone) return false;
      // Tested only when another tap is due, so the failure can come up to until_gone frames after
      // the limit.
      if (past_limit) {
        Fail(world, s, "the object was still shown after " + std::to_string(s.limit) + " frames");
        return false;
      }
      // Reset before the press, so that a press that fails waits a full interval before the next
      // try.
      count_ = 0;
      press();
      return false;
  }
  return false;
}

}  // namespace engine
