#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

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
  return "usage: touchgame [--frames N] [--seconds S] [--realtime] [--seed N] [--set key=value]...\n"
         "                 [--data-dir DIR] [--resources DIR] [--battle AREA_ID]\n"
         "                 [--input SCRIPT.json] [--tutorial (with --battle 1001)] [--talk PLACE]\n"
         "                 [--window] [--snapshot FRAME:FILE.png]...\n";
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
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    const bool takes_value = a == "--frames" || a == "--seconds" || a == "--seed" || a == "--set" ||
                             a == "--data-dir" || a == "--resources" || a == "--battle" || a == "--input" ||
                             a == "--talk" || a == "--snapshot";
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
      o.overrides.push_back(v);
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
  if (o.tutorial && o.battle_area != kTutorialBattleArea)
    return fail("--tutorial: the tutorial battle is area " + std::to_string(kTutorialBattleArea) +
                "; give --battle " + std::to_string(kTutorialBattleArea) + " with it");
  return o;
}

}  // namespace app
