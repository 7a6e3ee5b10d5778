#include "game/frame/icons/ItemIconCommonBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ItemIconCommonBase::SetCommonBase(bool is_active) {
  if (auto* b = back.Get()) b->SetActive(is_active);
  if (auto* f = frame.Get()) f->SetActive(is_active);
}

void ItemIconCommonBase::Describe(engine::TypeBuilder<ItemIconCommonBase>& t) {
  t.Field("back", &ItemIconCommonBase::back).Field("frame", &ItemIconCommonBase::frame);
}

}  // namespace game
