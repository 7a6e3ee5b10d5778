#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {

// The executable's command line.
struct Options {
  long frames = -1;  // --frames: 0 or more; -1 means "from --seconds"
  double seconds = 5.0;
  bool realtime = false;
  bool help = false;
  std::uint64_t seed = 0;
  std::vector<std::string> overrides;
  std::string data_dir;
  std::string resource_dir;  // --resources, else the built tree given to ParseOptions
  int battle_area = 0;       // --battle: start straight in this area's battle
  int talk_place = 0;        // --talk: play the story talk of this place (1 tutorial, 2 home, 3 shop)
  std::string input_script;  // --input: touches by frame for a headless run
  bool tutorial = false;     // --tutorial: the battle is the tutorial battle (area 1001 only)
  // --snapshot FRAME:FILE.png (repeatable): the picture after that frame.
  struct Snapshot {
    long frame = 0;
    std::string file;
  };
  std::vector<Snapshot> snapshots;
  bool window = false;        // --window: a window at real time, the mouse as one finger
  bool headless = false;      // --headless: no window (the default of the executable itself)
  bool length_given = false;  // --frames or --seconds was given
  // --log-level: the lowest level the console shows (--quiet: warnings).
  engine::LogLevel log_level = engine::LogLevel::Info;

  // The number of frames the run lasts.
  long FrameCount() const;
};

// The area of the tutorial battle, the only one --tutorial accepts.
inline constexpr int kTutorialBattleArea = 1001;

// The longest run --frames and --seconds accept: 100 days of frames.
inline constexpr long kMaxFrames = 100L * 24 * 3600 * 60;

// Reads the arguments (without the program name). A malformed or out-of-range
// value ("1e3" or "-1" frames, a seed with a sign, "nan" seconds, area 0), an
// unknown flag or a missing value gives nullopt with *error naming the flag
// and the value. A --set whose key no setting has, or whose value is not of
// the setting's kind, is refused the same way with the key named
// (game/KnownSettings.h); the overrides kept are those to apply.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string default_resource_dir,
                                    std::string* error);

// The usage line, shown with a refused command line.
const char* UsageText();
// --help: every flag with its value, default and an example, the run
// script's own flags, and the exit codes.
const char* HelpText();

}  // namespace app
