#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class SceneObject;
class World;

// Touches by frame for headless runs and tests. The JSON text is either a
// list of frame entries or an object with optional "screen" [w, h] and
// "safe_area" [x, y, w, h] (pixels), the list under "frames" and the ordered
// steps under "steps" (at least one of the two lists):
//
//   {"screen": [640, 960], "frames": [
//     {"frame": 30, "touches": [{"id": 0, "phase": "began", "x": 320, "y": 400}]},
//     {"frame": 33, "touches": [{"id": 0, "phase": "ended"}]}]}
//
// Coordinates are screen pixels with the origin at the bottom-left corner: x
// measured right from the left edge, y measured up from the bottom (y 0 is
// the bottom row, y 960 the top of the default 640x960 screen), as the game's
// own touches are; a window's mouse rows, counted from the top, are turned
// the same way.
// "frame" is the World's frame number of the frame that sees the touch (the
// first frame of a run is 1). Phases: "began", "moved", "ended", "canceled";
// an "ended" touch with a position moves there first.
// A touch held between entries stays down, stationary.
//
// Steps run one after another beside the frame entries, each waiting for
// the screen rather than for a frame number:
//
//   {"tap": "Title/UI/StartButton"}      a path from the roots; "*" matches any
//       name; "index": n takes the n-th match in tree order (default 0). Waits
//       until the object is active in the hierarchy and, with a Selectable,
//       interactable; after "settle" frames (30) it touches down at the centre
//       of the object's screen rectangle, or at "at": [fx, fy] of its width
//       and height, and up two frames later. "until_gone": n taps again every
//       n frames while the object stays shown; it has gone once it stays
//       hidden "gone_frames" frames in a row (1), so that a queue of windows
//       or a balloon's pages with gaps between them count as one.
//   {"scene": "Scene_HomeMenu"}          waits until that scene is current.
//   {"play": "battle.json", "seed": 1}   the touches of a frame script file
//       (or inline under "frames"), their frames counted from the step's
//       first frame, which plays the file's frame "first_frame" (1); "seed"
//       reseeds the World's Random as the step starts and the file's
//       "screen" is applied then; a touch it leaves down is lifted with its
//       last frame. A script recorded from a run's first frame
//       plays from the frame its scene loads on with "first_frame" set to
//       that frame.
//   {"include": "other.json"}            the steps of another script here.
//
// Files are named relative to the directory of the script that names them.
// A waiting step gives up after "limit" frames (36000): it logs an error
// naming the step and its path, the steps after it do not run, and Failed()
// holds from then on.
//
// Ranges: a frame is an integer from 1 to 2^31-1, an id an int, a screen side
// from 1 to 32768 pixels, a coordinate (touch or safe area) within 10^6 pixels
// of the origin. A value out of its range or of the wrong JSON kind refuses
// the whole script, with the place named ("screen[0]: 1e+10 is out of range
// (1 to 32768)", "frame entry 2, touch 0: 'x' must be a number, not a string").
class InputScript {
 public:
  struct Event {
    std::int64_t frame = 0;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    bool has_position = false;
  };

  // The script, or nullopt with the reason (entry and field named). A script
  // with no entries is a script; nullopt is always a refusal. Never throws.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // As Parse, the error starting with the file's path ("script.json: ...");
  // a file that cannot be read is refused the same way.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // A step of the "steps" list (includes already taken in).
  struct Step {
    enum class Kind { Tap, Scene, Play };
    Kind kind = Kind::Tap;
    std::string where;   // "script.json, step 2": the file and place it was written in
    std::string target;  // the object path, the scene, or the played file
    int index = 0;
    std::int64_t settle = kDefaultSettle;
    bool has_at = false;
    Vec2 at{0.5f, 0.5f};
    std::int64_t until_gone = 0;  // 0: one tap
    std::int64_t gone_frames = 1;
    std::int64_t limit = kDefaultLimit;
    std::int64_t first_frame = 1;  // the played file's frame on the step's first frame
    bool reseed = false;
    std::uint64_t seed = 0;
    std::optional<std::pair<int, int>> screen;  // a played file's screen
    std::vector<Event> events;                  // a played script's touches, frames from 1
  };
  static constexpr std::int64_t kDefaultSettle = 30;
  static constexpr std::int64_t kDefaultLimit = 36000;
  static constexpr int kTapTouchId = 0;

  // Sets the screen size and safe area the script names, if any.
  void ApplyScreen(Input& input) const;
  // Injects the events of frames up to and including this one that have not
  // been injected yet; call it before running that frame.
  void Feed(Input& input, std::int64_t frame);
  // Before each frame of a World: the frame entries for the frame about to
  // run, then the steps, which look at the World as the last frame left it.
  // The frame about to run is the World's next one, or the given number
  // when the script counts frames from another start than the World's.
  void Feed(World& world);
  void Feed(World& world, std::int64_t frame);

  const std::vector<Step>& steps() const { return steps_; }
  // Every step has ended (true for a script without steps).
  bool StepsDone() const { return step_ >= steps_.size(); }
  // A step waited past its limit.
  bool Failed() const { return failed_; }
  // The objects a tap step's path names, in tree order (active or not).
  static void FindAll(const World& world, std::string_view path, std::vector<SceneObject*>& out);

  const std::vector<Event>& events() const { return events_; }
  std::int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  static std::optional<InputScript> ParseChecked(std::string_view text, const std::filesystem::path& dir,
                                                 const std::string& label, int depth, std::string& error);
  static std::optional<InputScript> LoadNested(const std::filesystem::path& file, int depth,
                                               std::string& error);
  enum class Phase { Start, Seek, Settle, Held, Again };
  // Runs the current step for the frame about to run; true when it has ended.
  bool Advance(World& world, std::int64_t frame);
  bool AdvanceTap(World& world, const Step& s, std::int64_t frame);
  void Fail(World& world, const Step& s, const std::string& why);

  std::vector<Event> events_;  // in frame order, stable within a frame
  std::size_t next_ = 0;
  std::vector<Step> steps_;
  std::size_t step_ = 0;
  Phase phase_ = Phase::Start;
  std::int64_t step_start_ = 0;  // the frame the current step began on
  std::int64_t count_ = 0;       // frames in the current phase
  std::int64_t gone_ = 0;        // frames in a row an "until gone" tap's object was hidden
  std::size_t played_ = 0;       // events of a play step injected
  bool failed_ = false;
  std::vector<SceneObject*> found_;  // reused by the tap steps' look-ups
  std::optional<std::pair<int, int>> screen_;
  std::optional<Rect> safe_area_;
};

}  // namespace engine
