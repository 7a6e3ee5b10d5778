#include "engine/platform/Analytics.h"

#include <fstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The World-held slot of the analytics implementation.
struct AnalyticsSlot {
  std::unique_ptr<Analytics> impl;
};

}  // namespace

EventFile::EventFile(World& world, std::string file_name) : world_(world), file_name_(std::move(file_name)) {}

std::filesystem::path EventFile::Path() const { return world_.files().PersistentDir() / file_name_; }

std::filesystem::path EventFile::RolledPath() const {
  return world_.files().PersistentDir() / (file_name_ + ".1");
}

bool EventFile::Append(std::string_view json_line) {
  const std::filesystem::path path = Path();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::int64_t limit = ByteCountSetting(world_, kMaxFileBytesSetting, kDefaultMaxFileBytes);
  std::error_code size_ec;
  const std::uintmax_t size = std::filesystem::file_size(path, size_ec);
  if (!size_ec && size > 0 && size + json_line.size() + 1 > static_cast<std::uintmax_t>(limit)) {
    std::error_code roll_ec;
    std::filesystem::rename(path, RolledPath(), roll_ec);
    if (roll_ec)
      world_.log().Warning("event file not rolled over: " + path.string() + ": " + roll_ec.message());
  }
  bool ok = false;
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) {
      out.write(json_line.data(), static_cast<std::streamsize>(json_line.size()));
      out.put('\n');
      out.flush();
      ok = static_cast<bool>(out);
    }
  }
  if (!ok) {
    if (failed_writes_ == 0) world_.log().Warning("event file not written: " + path.string());
    ++failed_writes_;
  }
  return ok;
}

Analytics& Analytics::Of(World& world) {
  auto& slot = world.State<AnalyticsSlot>();
  if (!slot.impl) slot.impl = std::make_unique<LocalAnalytics>(world);
  return *slot.impl;
}

void Analytics::Replace(World& world, std::unique_ptr<Analytics> analytics) {
  world.State<AnalyticsSlot>().impl = std::move(analytics);
}

LocalAnalytics::LocalAnalytics(World& world) : world_(world), file_(world, std::string(kFileName)) {}

void LocalAnalytics::CustomEvent(std::string_view name, const EventPairs& pairs) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pairs) params[key] = value;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = world_.clock().NowMillis();
  line["event"] = std::string(name);
  line["params"] = std::move(params);
  // Bytes that are not UTF-8 are replaced rather than refused.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  file_.Append(text);
  world_.log().Info("analytics: " + text);
}

}  // namespace engine
