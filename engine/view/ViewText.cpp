#include "engine/view/ViewText.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

namespace engine {

namespace {

std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// HSV with all three in 0..1 to RGB.
Color FromHsv(float h, float s, float v) {
  const float hh = std::fmod(h, 1.0f) * 6.0f;
  const int i = static_cast<int>(hh);
  const float f = hh - static_cast<float>(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

struct NamedColor {
  std::string_view name;
  Color color;
};
constexpr std::array<NamedColor, 16> kNamedColors = {{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseTagColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    const std::string_view hex = v.substr(1);
    for (const char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    auto channel = [&](std::size_t i, std::size_t width) {
      return width == 1 ? static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f
                        : static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
    };
    if (hex.size() == 3 || hex.size() == 4) {
      Color c{channel(0, 1), channel(1, 1), channel(2, 1), 1};
      if (hex.size() == 4) c.a = channel(3, 1);
      return c;
    }
    if (hex.size() == 6 || hex.size() == 8) {
      Color c{channel(0, 2), channel(2, 2), channel(4, 2), 1};
      if (hex.size() == 8) c.a = channel(6, 2);
      return c;
    }
    return std::nullopt;
  }
  std::string lower(v);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& n : kNamedColors)
    if (n.name == lower) return n.color;
  return std::nullopt;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Color PlaceholderColor(std::string_view sprite_name) {
  const std::uint64_t h = Fnv1a(sprite_name);
  const float hue = static_cast<float>(h % 360) / 360.0f;
  const float sat = 0.55f + static_cast<float>((h >> 16) % 30) / 100.0f;
  const float val = 0.75f + static_cast<float>((h >> 32) % 20) / 100.0f;
  return FromHsv(hue, sat, val);
}

std::string ShortSpriteName(std::string_view sprite_name) {
  const std::size_t slash = sprite_name.find_last_of('/');
  std::string_view tail = slash == std::string_view::npos ? sprite_name : sprite_name.substr(slash + 1);
  if (tail.size() > kShortNameLength) tail = tail.substr(tail.size() - kShortNameLength);
  return std::string(tail);
}

void SplitRichText(std::string_view text, Color base, std::vector<TextRun>& out) {
  out.clear();
  constexpr int kMaxDepth = 16;
  std::array<Color, kMaxDepth + 1> stack{};
  int depth = 0;
  stack[0] = base;
  int line = 0;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(TextRun{current, stack[static_cast<std::size_t>(depth)], line});
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      flush();
      ++line;
      ++i;
      continue;
    }
    if (c == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.size() > 6 && tag.substr(0, 6) == "color=") {
          flush();
          const std::optional<Color> col = ParseTagColor(tag.substr(6));
          if (depth < kMaxDepth) {
            const Color parent = stack[static_cast<std::size_t>(depth)];
            stack[static_cast<std::size_t>(++depth)] = col ? Mul(*col, base) : parent;
          }
          i = close + 1;
          continue;
        }
        if (tag == "/color") {
          flush();
          if (depth > 0) --depth;
          i = close + 1;
          continue;
        }
      }
    }
    current.push_back(c);
    ++i;
  }
  flush();
}

}  // namespace engine
