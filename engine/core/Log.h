#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order: the console shows the lines from a chosen level up.
enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// "debug", "info", "warning", "error" and back; nullopt for any other name.
std::optional<LogLevel> LogLevelNamed(std::string_view name);
std::string_view LogLevelName(LogLevel level);

// Receives every line the log accepts, exactly as logged (colour markup
// included). Sinks are owned by their creator and must be removed before they die.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory so tests can read and count what was logged.
class MemoryLogSink : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string line;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Entry>& Entries() const { return entries_; }
  int Count(LogLevel level) const;
  int Errors() const { return Count(LogLevel::Error); }
  int Warnings() const { return Count(LogLevel::Warning); }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

// Colour markup in log texts: `<color=NAME>text</color>` with NAME a colour
// name (red, yellow, green, blue, cyan, magenta, white, black, grey, orange,
// ...; case does not matter) or a hex colour (#RGB, #RRGGBB, with or without
// alpha), optionally in double quotes. Tags nest. An opening tag left open
// colours to the end of the text; a closing tag with nothing open is dropped;
// text that only looks like a tag ("<color=red" with no '>', "a < b") is
// kept as written. An unknown colour name is still markup: removed, no colour.
enum class ColorMarkup : std::uint8_t {
  Strip,  // tags removed, the text kept
  Ansi,   // tags become 24-bit ANSI colour sequences; the text ends uncoloured
};
std::string RenderColorMarkup(std::string_view text, ColorMarkup mode);

// Writes "[level] text" lines to a stdio stream (stderr by default). Colour
// markup becomes ANSI colours when the stream is a terminal and is stripped
// otherwise, so a redirected log file reads clean.
class ConsoleLogSink : public LogSink {
 public:
  explicit ConsoleLogSink(std::FILE* out = stderr);
  void Write(LogLevel level, std::string_view line) override;
  bool terminal() const { return terminal_; }
  // Overrides the terminal detection (true: ANSI colours, false: stripped).
  void SetTerminal(bool on) { terminal_ = on; }
  // Writes to another stream from now on (kept as it is: no terminal check).
  void SetStream(std::FILE* out) { out_ = out; }

 private:
  std::FILE* out_;
  bool terminal_;
};

// The engine's log: debug, information, warning and error lines to the
// console (from a minimum level) and to every attached sink. Never shown to
// the player. A line may name its source ("Snd", "scene Title"): it is
// written as "source: text". A result line (how a battle or a run ended) is
// an information line that the console shows at every level, as the answer
// of the run a quiet console still wants.
class Log {
 public:
  void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  void Debug(std::string_view source, std::string_view text) { Write(LogLevel::Debug, source, text); }
  void Result(std::string_view line);
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Info(std::string_view source, std::string_view text) { Write(LogLevel::Info, source, text); }
  void Warning(std::string_view source, std::string_view text) { Write(LogLevel::Warning, source, text); }
  void Error(std::string_view source, std::string_view text) { Write(LogLevel::Error, source, text); }
  void Write(LogLevel level, std::string_view line);
  // An empty source writes the text alone.
  void Write(LogLevel level, std::string_view source, std::string_view text);

  void AddSink(LogSink* sink);
  void RemoveSink(LogSink* sink);
  // Lines below this level are not echoed to the console (sinks still get them).
  void SetEchoLevel(LogLevel level) { echo_level_ = level; }
  void SetEcho(bool on) { echo_ = on; }
  // True when a line of this level reaches the console.
  bool Echoes(LogLevel level) const { return echo_ && level >= echo_level_; }
  ConsoleLogSink& console() { return console_; }

 private:
  std::vector<LogSink*> sinks_;
  ConsoleLogSink console_;
  LogLevel echo_level_ = LogLevel::Info;
  bool echo_ = true;
};

}  // namespace engine
