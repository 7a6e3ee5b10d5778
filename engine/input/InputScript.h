#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Touches by frame for headless runs and tests. The JSON text is either a
// list of frame entries or an object with optional "screen" [w, h] and
// "safe_area" [x, y, w, h] (pixels) and the list under "frames":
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

  // Sets the screen size and safe area the script names, if any.
  void ApplyScreen(Input& input) const;
  // Injects the events of frames up to and including this one that have not
  // been injected yet; call it before running that frame.
  void Feed(Input& input, std::int64_t frame);

  const std::vector<Event>& events() const { return events_; }
  std::int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  static std::optional<InputScript> ParseChecked(std::string_view text, std::string& error);

  std::vector<Event> events_;  // in frame order, stable within a frame
  std::size_t next_ = 0;
  std::optional<std::pair<int, int>> screen_;
  std::optional<Rect> safe_area_;
};

}  // namespace engine
