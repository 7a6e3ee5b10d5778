#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A choice among text options. A click opens the option list as the
// dropdown's last child, hanging below it (one button per option, item_height
// canvas units each); picking an option sets the value and closes the list,
// a second click on the dropdown closes it too.
class Dropdown : public Selectable {
 public:
  static void Describe(TypeBuilder<Dropdown>& t);
  std::vector<std::string> options;
  int value = 0;
  Ref<Text> caption_text;
  float item_height = 40;
  DesignerEvent on_value_changed;

  void Start() override;
  void OnDisable() override;
  // An index outside the options is ignored; listeners run when it changed.
  void SetValue(int v, bool notify = true);
  void SetOptions(std::vector<std::string> list);
  void AddValueListener(std::function<void(int)> fn) { value_listeners_.push_back(std::move(fn)); }

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list (its children are the option items, in order), or null.
  SceneObject* list() const { return list_.Get(); }

  void OnPointerClick(const PointerEventData& e) override;

 private:
  void RefreshCaption();
  Ref<SceneObject> list_;
  std::vector<std::function<void(int)>> value_listeners_;
};

}  // namespace engine
