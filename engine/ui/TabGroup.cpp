#include "engine/ui/TabGroup.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"

namespace engine {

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
  const auto listeners = listeners_;
  for (const auto& fn : listeners) {
    if (!alive) return;
    fn(i);
  }
}

bool TabGroup::InvokeAction(std::string_view method, std::string_view arg) {
  if (method != "Select") return false;
  int i = -1;
  auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), i);
  if (ec != std::errc() || p != arg.data() + arg.size()) {
    world().log().Error("TabGroup on '" + object().Path() + "': Select needs an index, got '" + std::string(arg) + "'");
    return true;
  }
  Select(i);
  return true;
}

}  // namespace engine
