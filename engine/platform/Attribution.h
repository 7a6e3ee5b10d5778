#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

namespace engine {

class World;

// An install-attribution service: configured with a developer key and the
// application's store id, started once, told the player's account id, and
// sent rich events (a name and text pairs). Fire-and-forget.
class Attribution {
 public:
  virtual ~Attribution() = default;
  // Gives the service its developer key and the application id.
  virtual void Init(std::string_view developer_key, std::string_view app_id) = 0;
  // Starts the service; callbacks would go to the named scene object.
  virtual void Start(std::string_view developer_key, std::string_view callback_object) = 0;
  virtual void SetCustomerUserId(std::string_view user_id) = 0;
  virtual void RichEvent(std::string_view name, const EventPairs& pairs) = 0;

  // The World's attribution service: a LocalAttribution until Replace installs another.
  static Attribution& Of(World& world);
  // Installs another implementation; null goes back to a new LocalAttribution.
  static void Replace(World& world, std::unique_ptr<Attribution> attribution);
};

// The one implementation on this system: no network. Each call becomes a JSON
// line in "attribution.jsonl" under the persistent data directory and a line
// "attribution: <the same JSON>" in the log (information; a rich event's at
// debug, as the game's analytics line shows the same event):
//   {"time": ms, "call": "init", "app_id": ...}
//   {"time": ms, "call": "start", "callback_object": ...}
//   {"time": ms, "call": "customer_user_id", "user_id": ...}
//   {"time": ms, "call": "event", "event": name, "params": {...}}
// The developer key is a secret and is never written; only whether one was
// given ("developer_key_set").
class LocalAttribution : public Attribution {
 public:
  static constexpr std::string_view kFileName = "attribution.jsonl";

  explicit LocalAttribution(World& world);
  void Init(std::string_view developer_key, std::string_view app_id) override;
  void Start(std::string_view developer_key, std::string_view callback_object) override;
  void SetCustomerUserId(std::string_view user_id) override;
  void RichEvent(std::string_view name, const EventPairs& pairs) override;

  bool started() const { return started_; }
  const std::string& app_id() const { return app_id_; }
  const std::string& customer_user_id() const { return customer_user_id_; }
  const EventFile& file() const { return file_; }

 private:
  // Appends the line to the file and logs it (a rich event at debug).
  void Write(const std::string& json_line, LogLevel level = LogLevel::Info);

  World& world_;
  EventFile file_;
  bool started_ = false;
  std::string app_id_;
  std::string customer_user_id_;
};

}  // namespace engine
