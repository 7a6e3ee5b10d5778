#include "game/frame/widgets/TabButton.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void TabButton::SetIsActive(bool active) {
  is_active_ = active;
  if (engine::SceneObject* on = object_on.Get()) on->SetActive(active);
  if (engine::SceneObject* off = object_off.Get()) off->SetActive(!active);
}

void TabButtonGroup::SetIndex(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (TabButton* tab = tabs[i].Get()) tab->SetIsActive(static_cast<int>(i) == index);
}

void TabButton::Describe(engine::TypeBuilder<TabButton>& t) {
  t.Field("object_on", &TabButton::object_on).Field("object_off", &TabButton::object_off);
}

void TabButtonGroup::Describe(engine::TypeBuilder<TabButtonGroup>& t) {
  t.Field("tabs", &TabButtonGroup::tabs).Action("SetIndex", &TabButtonGroup::SetIndex);
}

}  // namespace game
