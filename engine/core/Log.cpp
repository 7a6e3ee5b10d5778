#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void MemoryLogSink::Write(LogLevel level, std::string_view line) { entries_.push_back({level, std::string(line)}); }

int MemoryLogSink::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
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

void Log::Write(LogLevel level, std::string_view line) {
  if (echo_ && level >= echo_level_) {
    static constexpr const char* kTags[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", kTags[static_cast<int>(level)], static_cast<int>(line.size()), line.data());
  }
  for (LogSink* sink : sinks_) sink->Write(level, line);
}

void Log::AddSink(LogSink* sink) {
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) { std::erase(sinks_, sink); }

}  // namespace engine
