#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

class Button;

// Tabs over pages: clicking tab i shows page i and hides every other page;
// selected_marks[i] (optional) is shown on the selected tab only.
class TabGroup : public Component {
 public:
  static void Describe(TypeBuilder<TabGroup>& t);
  std::vector<Ref<Button>> tabs;
  std::vector<Ref<SceneObject>> pages;
  std::vector<Ref<SceneObject>> selected_marks;
  int index = 0;
  DesignerEvent on_changed;

  void Start() override;
  // An index outside the tabs and pages is ignored; listeners run when it changed.
  void Select(int i);
  int Selected() const { return index; }
  void AddChangeListener(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }

 private:
  void Show();
  int Count() const;
  bool hooked_ = false;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace engine
