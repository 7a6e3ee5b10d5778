#pragma once
#include "game/frame/PrefabName.h"
#include "game/frame/icons/IconBase.h"

namespace game {

// A quest's banner by quest id: "QuestBanner" and the id in six digits.
class QuestBannerIcon : public LoadedFlagIcon {
 public:
  void SetIcon(int id) { LoadById(id, PrefabName::QuestBanner(id), PrefabFactory::PrefabType::QuestBanner); }
};

}  // namespace game
