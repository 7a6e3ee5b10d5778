#include "game/frame/icons/TsukaimaIcon.h"

#include "game/frame/PrefabName.h"

namespace game {

void TsukaimaIcon::SetIcon(int id) {
  mst_id_ = id;
  LoadIcon(PrefabName::TsukaimaIcon(id), PrefabFactory::PrefabType::TsukaimaIcon, nullptr);
}

}  // namespace game
