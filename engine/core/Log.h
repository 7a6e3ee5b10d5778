#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2 };

// Receives every line the log accepts. Sinks are owned by their creator and
// must be removed before they die.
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

// The engine's log: information, warning and error lines to stderr (from a
// minimum level) and to every attached sink. Never shown to the player.
class Log {
 public:
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Write(LogLevel level, std::string_view line);

  void AddSink(LogSink* sink);
  void RemoveSink(LogSink* sink);
  // Lines below this level are not echoed to stderr (sinks still get them).
  void SetEchoLevel(LogLevel level) { echo_level_ = level; }
  void SetEcho(bool on) { echo_ = on; }

 private:
  std::vector<LogSink*> sinks_;
  LogLevel echo_level_ = LogLevel::Info;
  bool echo_ = true;
};

}  // namespace engine
