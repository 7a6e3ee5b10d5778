#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

namespace engine {

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
  entries_.push_back({level, std::string(line)});
}

int MemoryLogSink::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

bool MemoryLogSink::Contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.line.find(text) != std::string::npos; });
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.line.find(text) != std::string::npos;
  });
}

// ---- Colour markup ---------------------------------------------------------------

namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct NamedColor {
  std::string_view name;
  Rgb rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", {0x00, 0xff, 0xff}},    {"black", {0x00, 0x00, 0x00}},     {"blue", {0x00, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a}},   {"cyan", {0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0}},
    {"fuchsia", {0xff, 0x00, 0xff}}, {"green", {0x00, 0x80, 0x00}},     {"grey", {0x80, 0x80, 0x80}},
    {"gray", {0x80, 0x80, 0x80}},    {"lightblue", {0xad, 0xd8, 0xe6}}, {"lime", {0x00, 0xff, 0x00}},
    {"magenta", {0xff, 0x00, 0xff}}, {"maroon", {0x80, 0x00, 0x00}},    {"navy", {0x00, 0x00, 0x80}},
    {"olive", {0x80, 0x80, 0x00}},   {"orange", {0xff, 0xa5, 0x00}},    {"purple", {0x80, 0x00, 0x80}},
    {"red", {0xff, 0x00, 0x00}},     {"silver", {0xc0, 0xc0, 0xc0}},    {"teal", {0x00, 0x80, 0x80}},
    {"white", {0xff, 0xff, 0xff}},   {"yellow", {0xff, 0xff, 0x00}},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && EqualsNoCase(text.substr(at, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The colour a tag's value names; nullopt for a name or hex form we do not know.
std::optional<Rgb> ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    if (hex.size() == 3 || hex.size() == 4) {
      auto one = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(hex[i]) * 17); };
      return Rgb{one(0), one(1), one(2)};
    }
    if (hex.size() == 6 || hex.size() == 8) {
      auto two = [&](std::size_t i) {
        return static_cast<std::uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
      };
      return Rgb{two(0), two(2), two(4)};
    }
    return std::nullopt;
  }
  for (const auto& named : kNamedColors)
    if (EqualsNoCase(named.name, value)) return named.rgb;
  return std::nullopt;
}

constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";
constexpr std::string_view kAnsiReset = "\x1b[0m";

// Length of an opening tag at `at` (0 when there is none) and its value.
std::size_t MatchOpenTag(std::string_view text, std::size_t at, std::string_view& value) {
  if (!StartsWithNoCase(text, at, kOpenTag)) return 0;
  const std::size_t start = at + kOpenTag.size();
  const std::size_t close = text.find('>', start);
  if (close == std::string_view::npos) return 0;
  std::string_view v = text.substr(start, close - start);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v.find_first_of("<\" ") != std::string_view::npos) return 0;
  value = v;
  return close + 1 - at;
}

void AppendAnsi(std::string& out, const std::optional<Rgb>& color) {
  if (!color) {
    out.append(kAnsiReset);
    return;
  }
  out.append("\x1b[38;2;")
      .append(std::to_string(color->r))
      .append(";")
      .append(std::to_string(color->g))
      .append(";")
      .append(std::to_string(color->b))
      .append("m");
}

}  // namespace

std::string RenderColorMarkup(std::string_view text, ColorMarkup mode) {
  // Open tags' colours, innermost last; deeper nesting is counted, not kept.
  constexpr std::size_t kMaxDepth = 16;
  std::array<std::optional<Rgb>, kMaxDepth> open{};
  std::size_t depth = 0;
  std::optional<Rgb> shown;  // the ANSI colour in effect
  // The innermost known colour of the open tags.
  auto current = [&]() -> std::optional<Rgb> {
    for (std::size_t i = std::min(depth, kMaxDepth); i > 0; --i)
      if (open[i - 1]) return open[i - 1];
    return std::nullopt;
  };
  auto apply = [&](std::string& out) {
    const std::optional<Rgb> c = current();
    if (c == shown) return;
    AppendAnsi(out, c);
    shown = c;
  };

  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::string_view value;
      if (const std::size_t len = MatchOpenTag(text, i, value)) {
        if (depth < kMaxDepth) open[depth] = ParseColor(value);
        ++depth;
        if (mode == ColorMarkup::Ansi) apply(out);
        i += len;
        continue;
      }
      if (StartsWithNoCase(text, i, kCloseTag)) {
        if (depth > 0) {
          --depth;
          if (depth < kMaxDepth) open[depth].reset();
          if (mode == ColorMarkup::Ansi) apply(out);
        }
        i += kCloseTag.size();
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  if (shown) out.append(kAnsiReset);
  return out;
}

// ---- Console -------------------------------------------------------------------

ConsoleLogSink::ConsoleLogSink(std::FILE* out)
    : out_(out), terminal_(out != nullptr && isatty(fileno(out)) == 1) {}

void ConsoleLogSink::Write(LogLevel level, std::string_view line) {
  if (out_ == nullptr) return;
  const std::string_view tag = LogLevelName(level);
  const std::string text = RenderColorMarkup(line, terminal_ ? ColorMarkup::Ansi : ColorMarkup::Strip);
  std::fprintf(out_, "[%.*s] %.*s\n", static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()),
               text.data());
}

// ---- Levels --------------------------------------------------------------------

namespace {
constexpr std::array<std::string_view, 4> kLevelNames = {"debug", "info", "warning", "error"};
}  // namespace

std::optional<LogLevel> LogLevelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i)
    if (kLevelNames[i] == name) return static_cast<LogLevel>(i);
  return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
  const auto i = static_cast<std::size_t>(level);
  return i < kLevelNames.size() ? kLevelNames[i] : "log";
}

// ---- Log -----------------------------------------------------------------------

void Log::Write(LogLevel level, std::string_view line) {
  if (Echoes(level)) console_.Write(level, line);
  for (LogSink* sink : sinks_) sink->Write(level, line);
}

void Log::Result(std::string_view line) {
  if (echo_) console_.Write(LogLevel::Info, line);
  for (LogSink* sink : sinks_) sink->Write(LogLevel::Info, line);
}

void Log::Write(LogLevel level, std::string_view source, std::string_view text) {
  if (source.empty()) return Write(level, text);
  std::string line;
  line.reserve(source.size() + 2 + text.size());
  line.append(source).append(": ").append(text);
  Write(level, line);
}

void Log::AddSink(LogSink* sink) {
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) { std::erase(sinks_, sink); }

}  // namespace engine
