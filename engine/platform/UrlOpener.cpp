#include "engine/platform/UrlOpener.h"

#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct UrlOpenerSlot {
  std::unique_ptr<UrlOpener> impl;
};
}  // namespace

UrlOpener& UrlOpener::Of(World& world) {
  auto& slot = world.State<UrlOpenerSlot>();
  if (!slot.impl) slot.impl = std::make_unique<LocalUrlOpener>(world);
  return *slot.impl;
}

void UrlOpener::Replace(World& world, std::unique_ptr<UrlOpener> opener) {
  world.State<UrlOpenerSlot>().impl = std::move(opener);
}

LocalUrlOpener::LocalUrlOpener(World& world) : world_(world), file_(world, std::string(kFileName)) {}

void LocalUrlOpener::OpenURL(std::string_view url) {
  if (url.empty()) {
    world_.log().Error("open url: refused an empty address");
    return;
  }
  opened_.emplace_back(url);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = world_.clock().NowMillis();
  line["url"] = std::string(url);
  file_.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  world_.log().Info("open url: " + std::string(url));
}

}  // namespace engine
