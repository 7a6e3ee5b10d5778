#include "game/frame/ads/AdsService.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace game {

AdsService& AdsService::Of(engine::World& world) { return world.State<AdsService>(); }

bool AdsService::IsSupported(engine::World& world) const {
  return world.settings().GetBool("ads.supported", true);
}

void AdsService::Initialize(engine::World& world, const std::string& game_id) {
  // The advert network knows the game by its id alone: without one it never starts.
  if (game_id.empty()) {
    world.log().Error("AdsService: no game id (setting \"ads.user_code\"); adverts do not start");
    return;
  }
  if (world.settings().GetBool("ads.starts", true)) started = true;
}

bool AdsService::IsReady(engine::World& world) const {
  return started && world.settings().GetBool("ads.ready", true);
}

void AdsService::Show(engine::World& world, const std::string& placement,
                      const std::function<void(Result)>& done) {
  ++shows;
  world.log().Info("ads show '" + placement + "'");
  const std::string outcome = world.settings().GetString("ads.outcome", "finished");
  done(outcome == "skipped" ? Result::Skipped : outcome == "failed" ? Result::Failed : Result::Finished);
}

bool IsReachable(engine::World& world) { return world.settings().GetBool("net.reachable", true); }

}  // namespace game
