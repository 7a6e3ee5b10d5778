#include "game/frame/icons/MonsterIcon.h"

#include "game/frame/PrefabName.h"

namespace game {

void MonsterIcon::SetIcon(int id) {
  mst_id_ = id;
  LoadIcon(PrefabName::MonsterIcon(id), PrefabFactory::PrefabType::MonsterIcon, nullptr);
}

}  // namespace game
