#include "engine/platform/Attribution.h"

#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The World-held slot of the attribution implementation.
struct AttributionSlot {
  std::unique_ptr<Attribution> impl;
};

nlohmann::ordered_json Line(World& world, std::string_view call) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = world.clock().NowMillis();
  line["call"] = std::string(call);
  return line;
}

std::string Dump(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

Attribution& Attribution::Of(World& world) {
  auto& slot = world.State<AttributionSlot>();
  if (!slot.impl) slot.impl = std::make_unique<LocalAttribution>(world);
  return *slot.impl;
}

void Attribution::Replace(World& world, std::unique_ptr<Attribution> attribution) {
  world.State<AttributionSlot>().impl = std::move(attribution);
}

LocalAttribution::LocalAttribution(World& world) : world_(world), file_(world, std::string(kFileName)) {}

void LocalAttribution::Write(const std::string& json_line, LogLevel level) {
  file_.Append(json_line);
  world_.log().Write(level, "attribution: " + json_line);
}

void LocalAttribution::Init(std::string_view developer_key, std::string_view app_id) {
  app_id_ = std::string(app_id);
  auto line = Line(world_, "init");
  line["app_id"] = app_id_;
  line["developer_key_set"] = !developer_key.empty();
  Write(Dump(line));
}

void LocalAttribution::Start(std::string_view developer_key, std::string_view callback_object) {
  started_ = true;
  auto line = Line(world_, "start");
  line["callback_object"] = std::string(callback_object);
  line["developer_key_set"] = !developer_key.empty();
  Write(Dump(line));
}

void LocalAttribution::SetCustomerUserId(std::string_view user_id) {
  customer_user_id_ = std::string(user_id);
  auto line = Line(world_, "customer_user_id");
  line["user_id"] = customer_user_id_;
  Write(Dump(line));
}

void LocalAttribution::RichEvent(std::string_view name, const EventPairs& pairs) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pairs) params[key] = value;
  auto line = Line(world_, "event");
  line["event"] = std::string(name);
  line["params"] = std::move(params);
  // The game sends each event to the analytics as well, whose line is the one shown.
  Write(Dump(line), LogLevel::Debug);
}

}  // namespace engine
