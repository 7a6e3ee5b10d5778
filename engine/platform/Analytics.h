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
//
// The file rolls over at a size limit (setting "events.max_file_bytes",
// 4 MiB by default): a line that would take it past the limit first moves
// the file to "<name>.1", replacing the one before, so the newest lines are
// kept and the two never hold much more than twice the limit.
class EventFile {
 public:
  static constexpr std::int64_t kDefaultMaxFileBytes = std::int64_t{4} << 20;
  static constexpr std::string_view kMaxFileBytesSetting = "events.max_file_bytes";
  EventFile(World& world, std::string file_name);
  // Writes one line; false when the file could not be written.
  bool Append(std::string_view json_line);
  std::filesystem::path Path() const;
  // Where the older lines go at a roll-over.
  std::filesystem::path RolledPath() const;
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
