/*
 * Keeps one index and makes it visible: Show activates the page and mark at that position and
 * deactivates the others. Start hooks the tab buttons to Select and applies the first index;
 * Select changes it, calls Show, then runs the designer event before the code listeners.
 */
#include "engine/ui/TabGroup.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The longer list counts: with 3 tabs and 2 pages, index 2 is valid and hides both pages.
int TabGroup::Count() const { return static_cast<int>(std::max(tabs.size(), pages.size())); }

void TabGroup::Start() {
  if (!hooked_) {
    hooked_ = true;
    const Ref<TabGroup> self(this);
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (Button* b = tabs[i].Get())
        b->on_click.AddListener([self, i] {
          if (TabGroup* g = self.Get()) g->Select(static_cast<int>(i));
        });
  }
  if (index < 0 || index >= Count()) index = 0;
  Show();
}

void TabGroup::Show() {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (SceneObject* p = pages[i].Get()) p->SetActive(static_cast<int>(i) == index);
  for (std::size_t i = 0; i < selected_marks.size(); ++i)
    if (SceneObject* m = selected_marks[i].Get()) m->SetActive(static_cast<int>(i) == index);
}

void TabGroup::Select(int i) {
  if (i < 0 || i >= Count() || i == index) return;
  index = i;
  Show();
  const Ref<TabGroup> alive(this);
  on_changed.Invoke(object());
  // Iterating a copy lets a listener add another, which first runs at the next change.
  const auto listeners = listeners_;
  for (const auto& fn : listeners) {
    if (!alive) return;
    fn(i);
  }
}

void TabGroup::Describe(TypeBuilder<TabGroup>& t) {
  t.Field("tabs", &TabGroup::tabs)
      .Field("pages", &TabGroup::pages)
      .Field("selected_marks", &TabGroup::selected_marks)
      .Field("index", &TabGroup::index)
      .Field("on_changed", &TabGroup::on_changed)
      .Action("Select", &TabGroup::Select);
}

}  // namespace engine
