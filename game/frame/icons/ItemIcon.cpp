#include "game/frame/icons/ItemIcon.h"

#include "engine/core/SceneObject.h"
#include "game/frame/PrefabName.h"

namespace game {

void ItemIcon::SetIcon(int id) { Load(id, true); }

void ItemIcon::SetIconWithoutFrame(int id) { Load(id, false); }

void ItemIcon::Load(int id, bool with_frame) {
  mst_id_ = id;
  LoadIcon(PrefabName::ItemIcon(id), PrefabFactory::PrefabType::ItemIcon, [this, with_frame] {
    common_base_.Reset();
    engine::SceneObject* shown = LoadedObj();
    if (auto* base = shown ? shown->GetComponent<ItemIconCommonBase>() : nullptr) {
      common_base_.Reset(base);
      base->SetCommonBase(with_frame);
    }
  });
}

}  // namespace game
