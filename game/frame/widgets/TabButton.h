#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/DesignerEvent.h"

namespace game {

// A tab with two looks: object_on is shown while it is active, object_off while not.
class TabButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> object_on;
  engine::Ref<engine::SceneObject> object_off;

  bool IsActive() const { return is_active_; }
  void SetIsActive(bool active);

 private:
  bool is_active_ = false;
};

// Exclusive tabs: SetIndex turns one tab on and every other off.
class TabButtonGroup : public engine::Component, public engine::ActionTarget {
 public:
  std::vector<engine::Ref<TabButton>> tabs;

  // An index outside the array is ignored.
  void SetIndex(int index);
  bool InvokeAction(std::string_view method, std::string_view arg) override;
};

}  // namespace game
