/*
 * Shows one string out of options as a caption and, when clicked, opens a list of buttons built as
 * child objects and destroyed again on closing. value is an index into options, and list_ refers
 * to the open list. A picked row goes through SetValue, which updates the caption before any
 * listener hears of it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Dropdown::Start() { RefreshCaption(); }

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::RefreshCaption() {
  // Without a caption text nothing happens; a value outside options shows an empty caption.
  if (Text* t = caption_text.Get())
    t->text = value >= 0 && value < static_cast<int>(options.size())
                  ? options[static_cast<std::size_t>(value)]
                  : "";
}

void Dropdown::SetOptions(std::vector<std::string> list) {
  options = std::move(list);
  // A value past the end moves to the last option: 4 becomes 2 when three are left. Listeners are
  // not told.
  if (value >= static_cast<int>(options.size()))
    value = options.empty() ? 0 : static_cast<int>(options.size()) - 1;
  RefreshCaption();
  // The rows are built from options when the list opens, so an open list has to be rebuilt.
  if (IsExpanded()) {
    Hide();
    Show();
  }
}

void Dropdown::SetValue(int v, bool notify) {
  // Picking the current value again stops here too, so listeners hear only of changes.
  if (v < 0 || v >= static_cast<int>(options.size()) || v == value) return;
  value = v;
  RefreshCaption();
  if (!notify) return;
  const Ref<Dropdown> alive(this);
  on_value_changed.Invoke(object());
  // Looping over a copy lets a listener add or remove listeners without upsetting the loop.
  const auto listeners = value_listeners_;
  for (const auto& fn : listeners) {
    // The listener before may have destroyed this dropdown.
    if (!alive) return;
    fn(v);
  }
}

void Dropdown::Show() {
  if (IsExpanded()) return;
  World& w = world();
  SceneObject* list = w.CreateObject("Dropdown List", &object());
  list->SetActive(false);  // fields are set before anything wakes
  auto* rect = list->AddComponent<RectTransform>();
  // Both anchors lie on the dropdown's bottom edge and the pivot is the list's top, so it hangs
  // below at full width. Four options of height 30 make it 120 high.
  rect->anchor_min = {0, 0};
  rect->anchor_max = {1, 0};
  rect->pivot = {0.5f, 1};
  rect->size_delta = {0, item_height * static_cast<float>(options.size())};
  list->AddComponent<Image>();
  const Ref<Dropdown> self(this);
  for (std::size_t i = 0; i < options.size(); ++i) {
    SceneObject* item = w.CreateObject("Item " + std::to_string(i), list);
    auto* r = item->AddComponent<RectTransform>();
    r->anchor_min = {0, 1};
    r->anchor_max = {1, 1};
    r->pivot = {0.5f, 1};
    r->size_delta = {0, item_height};
    // Rows stack downwards from the top: at height 30, row 2 sits at -60.
    r->anchored_position = {0, -item_height * static_cast<float>(i)};
    item->AddComponent<Image>();
    auto* button = item->AddComponent<Button>();
    const int index = static_cast<int>(i);
    // The button holds a Ref, not a bare pointer, so a click after the dropdown is gone does
    // nothing.
    button->on_click.AddListener([self, index] {
      if (Dropdown* d = self.Get()) {
        d->SetValue(index);
        // Looked up again because listeners run by SetValue may have destroyed the dropdown.
        if (Dropdown* still = self.Get()) still->Hide();
      }
    });
    SceneObject* label = w.CreateObject("Label", item);
    auto* lr = label->AddComponent<RectTransform>();
    lr->anchor_min = {0, 0};
    lr->anchor_max = {1, 1};
    lr->size_delta = {0, 0};
    auto* text = label->AddComponent<Text>();
    text->text = options[i];
    // The label covers the whole row, so it gives up raycasts to let the click reach the button.
    text->raycast_target = false;
  }
  list->SetActive(true);
  list_.Reset(list);
}

void Dropdown::Hide() {
  // The list may already have been destroyed elsewhere, in which case only the reference is
  // cleared.
  if (SceneObject* l = list_.Get()) world().Destroy(l);
  list_.Reset();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
  // Base brings in the fields described by Selectable; the open list and the code listeners are
  // left out as run-time state.
  t.Base<Selectable>()
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("caption_text", &Dropdown::caption_text)
      .Field("item_height", &Dropdown::item_height)
      .Field("on_value_changed", &Dropdown::on_value_changed);
}

}  // namespace engine
