#include "game/title/TitleAssetStandIn.h"

#include "engine/core/World.h"

namespace game {

void TitleAssetStandIn::DLList(engine::World& world, const OnError&) {
  world.log().Info("title: asset list stand-in: nothing to download");
  is_download_list_ = true;
}

void TitleAssetStandIn::ClearAll(engine::World& world) {
  world.log().Info("title: clear cache: no bundle cache exists yet");
}

}  // namespace game
