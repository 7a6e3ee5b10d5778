#pragma once
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace game {

// The rewarded-advert service (World state). Local implementation, as no
// advert network exists here: supported, started and ready as the settings
// "ads.supported", "ads.starts", "ads.ready" say (all true unless set), and a
// shown placement ends at once with the result of "ads.outcome"
// ("finished" unless set; "skipped", "failed"). Without a game id it never
// starts (logged).
struct AdsService {
  enum class Result { Finished, Skipped, Failed };
  bool started = false;
  int shows = 0;

  static AdsService& Of(engine::World& world);
  bool IsSupported(engine::World& world) const;
  void Initialize(engine::World& world, const std::string& game_id);
  bool IsInitialized() const { return started; }
  bool IsReady(engine::World& world) const;
  void Show(engine::World& world, const std::string& placement, const std::function<void(Result)>& done);
};

// Whether the device has any network reachability (setting "net.reachable", true unless set).
bool IsReachable(engine::World& world);

}  // namespace game
