#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;

// The text pairs of one event, in the order they were made. Keys are expected
// to be distinct; a repeated key is kept as given.
using EventPairs = std::vector<std::pair<std::string, std::string>>;

// Appends one JSON object per line to a file under the persistent data
// directory. The directory is created on the first write. A failed write is
// reported once as a warning and then only counted, so an unwritable disk
// never floods the log; nothing throws.
class EventFile {
 public:
  EventFile(World& world, std::string file_name);
  // Writes one line; false when the file could not be written.
  bool Append(std::string_view json_line);
  std::filesystem::path Path() const;
  int FailedWrites() const { return failed_writes_; }

 private:
  World& world_;
  std::string file_name_;
  int failed_writes_ = 0;
};

// The engine's analytics: custom events with a name and text pairs.
// Sending is fire-and-forget; nothing is answered.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void CustomEvent(std::string_view name, const EventPairs& pairs) = 0;

  // The World's analytics: a LocalAnalytics until Replace installs another.
  static Analytics& Of(World& world);
  // Installs another implementation (a platform layer, a test double); null
  // goes back to a new LocalAnalytics.
  static void Replace(World& world, std::unique_ptr<Analytics> analytics);
};

// The one implementation on this system: every event becomes the JSON line
// {"time": <wall-clock ms>, "event": <name>, "params": {<key>: <value>, ...}}
// (pairs in their order) in "analytics.jsonl" under the persistent data
// directory, and one information line "analytics: <the same JSON>" in the log.
class LocalAnalytics : public Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit LocalAnalytics(World& world);
  void CustomEvent(std::string_view name, const EventPairs& pairs) override;
  const EventFile& file() const { return file_; }

 private:
  World& world_;
  EventFile file_;
};

}  // namespace engine
