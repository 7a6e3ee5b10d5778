#include "game/battle/controls/BattleShieldView.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}
}  // namespace

std::string BattleShieldView::TwoDigits(int seconds) {
  std::string s = std::to_string(seconds < 0 ? -seconds : seconds);
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return seconds < 0 ? "-" + s : s;
}

void BattleShieldView::SetActive(bool on) { Show(active_root, on); }

void BattleShieldView::SetBroken(bool on) {
  Show(timer_root, on);
  if (engine::Button* b = button.Get()) b->SetInteractable(!on);
}

void BattleShieldView::SetCanNotUse(bool on) {
  Show(ban_root, on);
  if (engine::Button* b = button.Get()) b->SetInteractable(!on);
}

void BattleShieldView::SetTimer(int seconds, float fill) {
  if (engine::Text* t = timer_text.Get()) t->text = TwoDigits(seconds);
  if (engine::Image* g = timer_gauge.Get()) g->fill_amount = fill;
}

void BattleShieldView::SetText(engine::Text* text, int number) {
  if (text != nullptr) text->text = std::to_string(number);
}

void BattleShieldView::Describe(engine::TypeBuilder<BattleShieldView>& t) {
  t.Field("timer_text", &BattleShieldView::timer_text)
      .Field("timer_root", &BattleShieldView::timer_root)
      .Field("active_root", &BattleShieldView::active_root)
      .Field("ban_root", &BattleShieldView::ban_root)
      .Field("timer_gauge", &BattleShieldView::timer_gauge)
      .Field("button", &BattleShieldView::button);
}

}  // namespace game
