#pragma once
#include "game/frame/PrefabName.h"
#include "game/frame/icons/IconBase.h"

namespace game {

// A world's background by world id: "WorldBG" and the id in six digits.
class WorldBGIcon : public LoadedFlagIcon {
 public:
  void SetIcon(int id) { LoadById(id, PrefabName::WorldBG(id), PrefabFactory::PrefabType::WorldBG); }
};

}  // namespace game
