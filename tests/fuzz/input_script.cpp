// fuzz_input_script: an input script parsed from text
// (engine/input/InputScript.h, Parse). A script that parses keeps the
// documented ranges: events in frame order, frames from 1 to 2^31-1,
// positions within 10^6 pixels of the origin; parsing the text again gives
// the same events; its events fed into a World's input frame by frame, with
// frames run between, change nothing the script did not give (every touch
// held has an id the script named). A refused text names its fault.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();
constexpr float kMaxCoordinate = 1e6f;
// Frames a script may drive here: the events' own frames, at most this many.
constexpr std::size_t kMaxFramesRun = 64;

bool SameEvents(const engine::InputScript& a, const engine::InputScript& b) {
  if (a.events().size() != b.events().size()) return false;
  for (std::size_t i = 0; i < a.events().size(); ++i) {
    const auto& x = a.events()[i];
    const auto& y = b.events()[i];
    if (x.frame != y.frame || x.id != y.id || x.phase != y.phase || x.has_position != y.has_position ||
        !(x.position == y.position))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz_support::AsText(data, size);
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(text, error);
  if (!script) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused script names its fault");
    return 0;
  }

  std::set<int> ids;
  std::int64_t previous = 1;
  for (const auto& e : script->events()) {
    FUZZ_CHECK(e.frame >= 1 && e.frame <= kMaxFrame);
    FUZZ_CHECK_MSG(e.frame >= previous, "events in frame order");
    previous = e.frame;
    if (e.has_position)
      FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y) &&
                 std::fabs(e.position.x) <= kMaxCoordinate && std::fabs(e.position.y) <= kMaxCoordinate);
    ids.insert(e.id);
  }
  FUZZ_CHECK(script->LastFrame() == (script->events().empty() ? 0 : script->events().back().frame));

  std::string again_error;
  const auto again = engine::InputScript::Parse(text, again_error);
  FUZZ_CHECK_MSG(again && SameEvents(*again, *script), "the same text gives the same script");

  auto world = fuzz_support::MakeWorld(fuzz_support::Dir().Fresh("world"));
  engine::Input& input = engine::Input::Of(*world);
  script->ApplyScreen(input);
  FUZZ_CHECK(input.screen_width() >= 1 && input.screen_height() >= 1);
  std::size_t frames_run = 0;
  std::int64_t fed_up_to = 0;
  for (const auto& e : script->events()) {
    if (e.frame <= fed_up_to) continue;
    if (++frames_run > kMaxFramesRun) break;
    script->Feed(input, e.frame);
    fed_up_to = e.frame;
    world->RunFrames(1);
    for (const engine::Touch& t : input.touches())
      FUZZ_CHECK_MSG(ids.count(t.id) == 1, "a touch held has an id the script named");
  }
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
