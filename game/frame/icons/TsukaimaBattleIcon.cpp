#include "game/frame/icons/TsukaimaBattleIcon.h"

#include "game/frame/PrefabName.h"

namespace game {

void TsukaimaBattleIcon::SetIcon(int id) {
  mst_id_ = id;
  LoadIcon(PrefabName::TsukaimaBattleIcon(id), PrefabFactory::PrefabType::TsukaimaBattleThumbnail, nullptr);
}

}  // namespace game
