#include "game/frame/icons/BattleCardIcon.h"

#include "game/frame/PrefabName.h"

namespace game {

void BattleCardIcon::SetIcon(int id) {
  mst_id_ = id;
  LoadIcon(PrefabName::BattleCard(id), PrefabFactory::PrefabType::BattleCard, nullptr);
}

}  // namespace game
