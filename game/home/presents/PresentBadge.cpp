/*
 * Polls GlobalData::presentList each frame and rewrites the badge through Refresh when is_active_
 * no longer matches the list.
 */
#include "game/home/presents/PresentBadge.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"

namespace game {

void PresentBadge::Start() { Refresh(); }

void PresentBadge::Update() {
  // Equal sides mean a mismatch: three entries while inactive give false == false and refresh,
  // while three growing to five gives false == true and does not.
  if (world().State<GlobalData>().presentList.empty() == is_active_) Refresh();
}

void PresentBadge::Refresh() {
  const std::size_t count = world().State<GlobalData>().presentList.size();
  is_active_ = count > 0;
  if (engine::Text* t = amount.Get()) t->text = std::to_string(count);
  if (engine::SceneObject* root = badge_root.Get()) root->SetActive(is_active_);
}

void PresentBadge::Describe(engine::TypeBuilder<PresentBadge>& t) {
  t.Field("amount", &PresentBadge::amount).Field("badge_root", &PresentBadge::badge_root);
}

}  // namespace game
