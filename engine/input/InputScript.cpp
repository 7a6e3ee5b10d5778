#include "engine/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool ReadNumbers(const nlohmann::json& j, std::size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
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

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return error = "not valid JSON", std::nullopt;
  InputScript script;
  const nlohmann::json* frames = &root;
  if (root.is_object()) {
    if (auto s = root.find("screen"); s != root.end()) {
      float wh[2];
      if (!ReadNumbers(*s, 2, wh) || wh[0] < 1 || wh[1] < 1) return error = "'screen': expected [width, height]", std::nullopt;
      script.screen_ = std::make_pair(static_cast<int>(wh[0]), static_cast<int>(wh[1]));
    }
    if (auto s = root.find("safe_area"); s != root.end()) {
      float r[4];
      if (!ReadNumbers(*s, 4, r)) return error = "'safe_area': expected [x, y, width, height]", std::nullopt;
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
    if (!entry.is_object()) return error = where + ": expected an object", std::nullopt;
    auto fr = entry.find("frame");
    if (fr == entry.end() || !fr->is_number_integer() || fr->get<std::int64_t>() < 1)
      return error = where + ": 'frame' must be an integer from 1", std::nullopt;
    auto touches = entry.find("touches");
    if (touches == entry.end() || !touches->is_array()) return error = where + ": expected a 'touches' list", std::nullopt;
    for (std::size_t k = 0; k < touches->size(); ++k) {
      const auto& t = (*touches)[k];
      const std::string twhere = where + ", touch " + std::to_string(k);
      if (!t.is_object()) return error = twhere + ": expected an object", std::nullopt;
      Event e;
      e.frame = fr->get<std::int64_t>();
      if (auto id = t.find("id"); id != t.end()) {
        if (!id->is_number_integer()) return error = twhere + ": 'id' must be an integer", std::nullopt;
        e.id = id->get<int>();
      }
      auto ph = t.find("phase");
      std::optional<TouchPhase> phase = ph != t.end() && ph->is_string() ? PhaseOf(ph->get<std::string>()) : std::nullopt;
      if (!phase) return error = twhere + ": 'phase' must be began, moved, ended or canceled", std::nullopt;
      e.phase = *phase;
      const bool needs_position = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
      auto x = t.find("x"), y = t.find("y");
      if (needs_position && (x == t.end() || y == t.end() || !x->is_number() || !y->is_number()))
        return error = twhere + ": 'x' and 'y' are needed", std::nullopt;
      if (x != t.end() && y != t.end() && x->is_number() && y->is_number()) {
        e.position = {x->get<float>(), y->get<float>()};
        e.has_position = true;
      }
      script.events_.push_back(e);
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot read " + file.string(), std::nullopt;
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
