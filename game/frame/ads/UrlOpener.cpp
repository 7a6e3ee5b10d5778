#include "game/frame/ads/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void OpenUrl(engine::World& world, const std::string& url) {
  world.log().Info("open url: " + url);
  world.State<OpenedUrls>().urls.push_back(url);
}

}  // namespace game
