#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A tab with two looks: object_on is shown while it is active, object_off while not.
class TabButton : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TabButton>& t);
  engine::Ref<engine::SceneObject> object_on;
  engine::Ref<engine::SceneObject> object_off;

  bool IsActive() const { return is_active_; }
  void SetIsActive(bool active);

 private:
  bool is_active_ = false;
};

// Exclusive tabs: SetIndex turns one tab on and every other off.
class TabButtonGroup : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TabButtonGroup>& t);
  std::vector<engine::Ref<TabButton>> tabs;

  // An index outside the array is ignored.
  void SetIndex(int index);
};

}  // namespace game
