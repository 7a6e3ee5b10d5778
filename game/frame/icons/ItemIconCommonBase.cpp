#include "game/frame/icons/ItemIconCommonBase.h"

#include "engine/core/SceneObject.h"

namespace game {

void ItemIconCommonBase::SetCommonBase(bool is_active) {
  if (auto* b = back.Get()) b->SetActive(is_active);
  if (auto* f = frame.Get()) f->SetActive(is_active);
}

}  // namespace game
