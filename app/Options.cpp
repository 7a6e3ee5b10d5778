#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "game/KnownSettings.h"

namespace app {

namespace {

// A whole decimal integer in [lo, hi]: digits only (a leading '-' only when lo
// is negative), nothing after them.
template <class T>
bool ReadInteger(std::string_view text, T lo, T hi, T& out) {
  if (text.empty() || text.front() == '+') return false;
  if (text.front() == '-' && lo >= 0) return false;
  T value{};
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size() || value < lo || value > hi) return false;
  out = value;
  return true;
}

// A finite decimal number in [lo, hi].
bool ReadReal(std::string_view text, double lo, double hi, double& out) {
  if (text.empty()) return false;
  double value = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(value) || value < lo ||
      value > hi)
    return false;
  out = value;
  return true;
}

}  // namespace

long Options::FrameCount() const {
  if (frames >= 0) return frames;
  // seconds is checked to lie in [0, kMaxFrames / 60], so the product fits.
  return static_cast<long>(seconds * 60.0 + 0.5);
}

const char* UsageText() {
  return "usage: touchgame [--frames N | --seconds S] [--realtime] [--seed N] [--set key=value]...\n"
         "                 [--data-dir DIR] [--resources DIR] [--battle AREA_ID [--tutorial]] [--talk "
         "PLACE]\n"
         "                 [--input SCRIPT.json] [--window | --headless] [--snapshot FRAME:FILE.png]...\n"
         "                 [--log-level error|warning|info|debug] [--quiet] [--help]\n";
}

const char* HelpText() {
  return "usage: touchgame [flags]   (scripts/run [flags] builds first, then runs it)\n"
         "\n"
         "Length and time\n"
         "  --frames N          frames to run, 0 or more (default: from --seconds)     --frames 600\n"
         "  --seconds S         game seconds to run, 60 frames each (default 5; a      --seconds 60\n"
         "                      window runs until closed unless a length is given)\n"
         "  --realtime          frames at the machine's clock (default: headless       --realtime\n"
         "                      frames of 1/60 s, run as fast as they can)\n"
         "  --seed N            the random seed, a whole number (default 0)            --seed 1\n"
         "\n"
         "What to play\n"
         "  --battle AREA_ID    start in that area's battle over the save of the data  --battle 1001\n"
         "                      folder (a fresh folder: a new game's loadout)\n"
         "                      (default: the title)\n"
         "  --tutorial          with --battle 1001: the tutorial battle (default off)  --battle 1001 "
         "--tutorial\n"
         "  --talk PLACE        the story talk due at 1 tutorial, 2 home, 3 shop       --talk 1\n"
         "                      (default: none)\n"
         "  --input FILE        touches by frame (engine/input/InputScript.h; y is     --input tap.json\n"
         "                      measured up from the bottom) (default: none)\n"
         "\n"
         "Data and settings\n"
         "  --data-dir DIR      the save (DIR/data/game.sav) and cache (DIR/cache)     --data-dir /tmp/play\n"
         "                      (default: $XDG_DATA_HOME/touchgame and\n"
         "                      $XDG_CACHE_HOME/touchgame, else ~/.local/share/touchgame\n"
         "                      and ~/.cache/touchgame); checked writable at start\n"
         "  --resources DIR     the built resource tree (default: the build's res/)   --resources build/res\n"
         "  --set KEY=VALUE     a setting for this run; the key must be a setting and  --set "
         "net.api_timeout=10\n"
         "                      the value of its kind (repeatable; default: none)\n"
         "\n"
         "View\n"
         "  --window            a window at real time from the title, the mouse as     --window\n"
         "                      one finger, sound on (scripts/run's default where a\n"
         "                      display is; needs a display unless SDL_VIDEODRIVER\n"
         "                      chooses a driver)\n"
         "  --headless          no window (touchgame's default)                        --headless\n"
         "  --snapshot F:FILE   a PNG of the picture after frame F (repeatable)        --snapshot "
         "600:battle.png\n"
         "\n"
         "Log (stderr)\n"
         "  --log-level LEVEL   error, warning, info or debug (default info)           --log-level debug\n"
         "  --quiet             warnings and errors only (the battle's summary line    --quiet\n"
         "                      and \"run ended\" are always shown)\n"
         "  --help, -h          this text\n"
         "\n"
         "scripts/run only\n"
         "  --server local      start the loopback game and content server for the    --server local\n"
         "                      run (default: none; areas of worlds 10500 and 20100\n"
         "                      need it for their first download)\n"
         "  JOBS=N              build jobs (default: the core count)                   JOBS=2 scripts/run\n"
         "\n"
         "Exit codes\n"
         "  0  the run ended normally\n"
         "  1  the run could not start or load: no display for --window, a data folder\n"
         "     that cannot be written, the first scene or every master table missing\n"
         "  2  a refused command line: unknown flag, malformed or out-of-range value,\n"
         "     unknown setting or a value of the wrong kind, unreadable input script\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string default_resource_dir,
                                    std::string* error) {
  Options o;
  o.resource_dir = std::move(default_resource_dir);
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    auto bad = [&](const std::string& v, const char* expected) {
      return fail(a + ": '" + v + "' is not " + expected);
    };
    if (a == "--realtime") {
      o.realtime = true;
      continue;
    }
    if (a == "--tutorial") {
      o.tutorial = true;
      continue;
    }
    if (a == "--window") {
      o.window = true;
      o.realtime = true;
      continue;
    }
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--quiet") {
      o.log_level = engine::LogLevel::Warning;
      continue;
    }
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    const bool takes_value = a == "--frames" || a == "--seconds" || a == "--seed" || a == "--set" ||
                             a == "--data-dir" || a == "--resources" || a == "--battle" || a == "--input" ||
                             a == "--talk" || a == "--snapshot" || a == "--log-level";
    if (!takes_value) return fail("unknown flag " + a);
    if (!has_value) return fail(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--frames" || a == "--seconds") o.length_given = true;
    if (a == "--frames") {
      if (!ReadInteger<long>(v, 0, kMaxFrames, o.frames))
        return bad(v, "a whole number of frames (0 to 100 days of frames)");
    } else if (a == "--seconds") {
      if (!ReadReal(v, 0, static_cast<double>(kMaxFrames) / 60.0, o.seconds))
        return bad(v, "a number of seconds (0 to 100 days)");
    } else if (a == "--seed") {
      if (!ReadInteger<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max(), o.seed))
        return bad(v, "a seed (a whole number, 0 or more)");
    } else if (a == "--battle") {
      if (!ReadInteger<int>(v, 1, std::numeric_limits<int>::max(), o.battle_area))
        return bad(v, "an area id (a whole number, 1 or more)");
    } else if (a == "--talk") {
      if (!ReadInteger<int>(v, 1, 3, o.talk_place))
        return bad(v, "a talk place (1 tutorial, 2 home, 3 shop)");
    } else if (a == "--set") {
      std::string why;
      std::optional<std::string> checked = game::CheckSettingOverride(v, &why);
      if (!checked) return fail("--set: " + why);
      o.overrides.push_back(std::move(*checked));
    } else if (a == "--log-level") {
      const std::optional<engine::LogLevel> level = engine::LogLevelNamed(v);
      if (!level) return bad(v, "a log level (error, warning, info or debug)");
      o.log_level = *level;
    } else if (a == "--data-dir") {
      o.data_dir = v;
    } else if (a == "--resources") {
      o.resource_dir = v;
    } else if (a == "--input") {
      o.input_script = v;
    } else if (a == "--snapshot") {
      const std::size_t colon = v.find(':');
      Options::Snapshot shot;
      if (colon == std::string::npos ||
          !ReadInteger<long>(std::string_view(v).substr(0, colon), 1, kMaxFrames, shot.frame) ||
          colon + 1 >= v.size())
        return bad(v, "FRAME:FILE (a frame number from 1, a colon, a file name)");
      shot.file = v.substr(colon + 1);
      o.snapshots.push_back(std::move(shot));
    }
  }
  if (o.window && o.headless) return fail("--window and --headless: give one of them");
  if (o.tutorial && o.battle_area != kTutorialBattleArea)
    return fail("--tutorial: the tutorial battle is area " + std::to_string(kTutorialBattleArea) +
                "; give --battle " + std::to_string(kTutorialBattleArea) + " with it");
  return o;
}

}  // namespace app
