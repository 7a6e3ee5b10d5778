#include "game/frame/widgets/TabButton.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"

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

bool TabButtonGroup::InvokeAction(std::string_view method, std::string_view arg) {
  if (method != "SetIndex") return false;
  int index = -1;
  auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
  if (ec != std::errc() || p != arg.data() + arg.size())
    world().log().Error("TabButtonGroup on '" + object().Path() + "': SetIndex needs an index, got '" + std::string(arg) + "'");
  else
    SetIndex(index);
  return true;
}

}  // namespace game
