#pragma once
#include "game/frame/PrefabName.h"
#include "game/frame/icons/IconBase.h"

namespace game {

// A world's banner by world id: "WorldBanner" and the id in six digits.
class WorldBannerIcon : public LoadedFlagIcon {
 public:
  void SetIcon(int id) { LoadById(id, PrefabName::WorldBanner(id), PrefabFactory::PrefabType::WorldBanner); }
};

}  // namespace game
