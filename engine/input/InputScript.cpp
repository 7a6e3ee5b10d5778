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

namespace engine {

namespace {

using nlohmann::json;

// Every number is range-checked before it is converted, so no value of the
// file reaches a float or int it does not fit.
constexpr double kMaxScreenSide = 32768;  // pixels
constexpr double kMaxCoordinate = 1e6;    // pixels either side of the screen's origin
constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();  // over a year at 60 per second

std::string Format(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A JSON value for an error message: the number itself, or what kind of value it is.
std::string Describe(const json& j) {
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
  if (!j.is_number()) return error = place + " must be a number, not " + Describe(j), std::nullopt;
  const double v = j.get<double>();  // defined for every stored kind of number
  if (!std::isfinite(v) || v < lo || v > hi)
    return error = place + ": " + Describe(j) + " is out of range (" + Format(lo) + " to " + Format(hi) + ")",
           std::nullopt;
  return v;
}

// An integer from lo to hi (hi not negative), or nullopt with the error naming the place.
std::optional<std::int64_t> CheckedInteger(const json& j, const std::string& place, std::int64_t lo,
                                           std::int64_t hi, std::string& error) {
  if (!j.is_number_integer())
    return error = place + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not " + Describe(j),
           std::nullopt;
  // A non-negative integer is stored unsigned and may lie past the int64 range.
  std::optional<std::int64_t> v;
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
  if (!j.is_array() || j.size() != n) return error = std::string(name) + ": expected " + shape, false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = CheckedReal(j[i], std::string(name) + "[" + std::to_string(i) + "]", lo, hi, error);
    if (!v) return false;
    out[i] = static_cast<float>(*v);
  }
  return true;
}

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
  if (auto id = t.find("id"); id != t.end()) {
    const auto v = CheckedInteger(*id, where + ": 'id'", std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max(), error);
    if (!v) return std::nullopt;
    e.id = static_cast<int>(*v);
  }
  auto ph = t.find("phase");
  std::optional<TouchPhase> phase =
      ph != t.end() && ph->is_string() ? PhaseOf(ph->get<std::string>()) : std::nullopt;
  if (!phase) return error = where + ": 'phase' must be began, moved, ended or canceled", std::nullopt;
  e.phase = *phase;
  const auto x = t.find("x"), y = t.find("y");
  const bool has_x = x != t.end(), has_y = y != t.end();
  const bool needs_position = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
  if ((needs_position && (!has_x || !has_y)) || has_x != has_y)
    return error = where + ": 'x' and 'y' are needed together", std::nullopt;
  if (has_x) {
    const auto vx = CheckedReal(*x, where + ": 'x'", -kMaxCoordinate, kMaxCoordinate, error);
    if (!vx) return std::nullopt;
    const auto vy = CheckedReal(*y, where + ": 'y'", -kMaxCoordinate, kMaxCoordinate, error);
    if (!vy) return std::nullopt;
    e.position = {static_cast<float>(*vx), static_cast<float>(*vy)};
    e.has_position = true;
  }
  return e;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  // Every value is checked before it is read, so nothing here should throw;
  // if a JSON call does all the same, the script is refused, not the program.
  try {
    return ParseChecked(text, error);
  } catch (const std::exception& e) {
    error = std::string("unreadable: ") + e.what();
    return std::nullopt;
  }
}

std::optional<InputScript> InputScript::ParseChecked(std::string_view text, std::string& error) {
  std::string reason;
  std::optional<json> parsed = ParseOutsideJson(text, &reason);
  if (!parsed) return error = "not valid JSON: " + reason, std::nullopt;
  const json root = std::move(*parsed);
  InputScript script;
  const json* frames = &root;
  if (root.is_object()) {
    if (auto s = root.find("screen"); s != root.end()) {
      float wh[2];
      if (!ReadNumbers(*s, "screen", "[width, height]", 2, 1, kMaxScreenSide, wh, error)) return std::nullopt;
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
    if (f == root.end()) return error = "no 'frames' list", std::nullopt;
    frames = &*f;
  }
  if (!frames->is_array()) return error = "expected a list of frame entries", std::nullopt;
  for (std::size_t i = 0; i < frames->size(); ++i) {
    const auto& entry = (*frames)[i];
    const std::string where = "frame entry " + std::to_string(i);
    if (!entry.is_object())
      return error = where + ": expected an object, not " + Describe(entry), std::nullopt;
    auto fr = entry.find("frame");
    if (fr == entry.end())
      return error = where + ": 'frame' must be an integer from 1 to " + std::to_string(kMaxFrame),
             std::nullopt;
    const auto frame = CheckedInteger(*fr, where + ": 'frame'", 1, kMaxFrame, error);
    if (!frame) return std::nullopt;
    auto touches = entry.find("touches");
    if (touches == entry.end() || !touches->is_array())
      return error = where + ": expected a 'touches' list", std::nullopt;
    for (std::size_t k = 0; k < touches->size(); ++k) {
      auto e = ParseTouch((*touches)[k], *frame, where + ", touch " + std::to_string(k), error);
      if (!e) return std::nullopt;
      script.events_.push_back(*e);
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status))
    return error = file.string() + ": cannot read (no such file)", std::nullopt;
  if (!std::filesystem::is_regular_file(status))
    return error = file.string() + ": cannot read (not a regular file)", std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = file.string() + ": cannot read", std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  auto script = Parse(text.str(), error);
  if (!script) error = file.string() + ": " + error;
  return script;
}

void InputScript::ApplyScreen(Input& input) const {
  if (screen_) input.SetScreenSize(screen_->first, screen_->second);
  if (safe_area_) input.SetSafeArea(*safe_area_);
}

void InputScript::Feed(Input& input, std::int64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.phase) {
      case TouchPhase::Began:
        input.Press(e.id, e.position);
        break;
      case TouchPhase::Moved:
        input.Move(e.id, e.position);
        break;
      case TouchPhase::Ended:
        if (e.has_position) {
          const Touch* t = input.FindTouch(e.id);
          if (t && !(t->position == e.position)) input.Move(e.id, e.position);
        }
        input.Release(e.id);
        break;
      case TouchPhase::Canceled:
      case TouchPhase::Stationary:
        input.Cancel(e.id);
        break;
    }
  }
}

}  // namespace engine
