/*
 * Works the parts of a battle button through references resolved at each call, so one absent part
 * does not keep the others from changing. The setters write straight to the nodes, text, gauge and
 * button, and no copy of their state is kept here. The shown queries therefore read the nodes
 * themselves and also see a change made elsewhere.
 */
#include "game/battle/controls/BattleTimerButtonView.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/ViewNodes.h"

namespace game {

namespace {
using view_nodes::Show;
using view_nodes::Shown;
}  // namespace

std::string BattleTimerButtonView::TwoDigits(int seconds) {
  std::string s = std::to_string(seconds < 0 ? -seconds : seconds);
  // The padding works on the magnitude, before the sign goes on: -7 gives "7", then "07", then
  // "-07", while 123 is already long enough and stays whole.
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return seconds < 0 ? "-" + s : s;
}

void BattleTimerButtonView::SetActive(bool on) { Show(active_root, on); }
void BattleTimerButtonView::ShowTimer(bool on) { Show(timer_root, on); }
void BattleTimerButtonView::ShowBan(bool on) { Show(ban_root, on); }

void BattleTimerButtonView::LockButton(bool on) {
  if (engine::Button* b = button.Get()) b->SetInteractable(!on);
}

void BattleTimerButtonView::SetTimer(int seconds, float fill) {
  if (engine::Text* t = timer_text.Get()) t->text = TwoDigits(seconds);
  if (engine::Image* g = timer_gauge.Get()) g->fill_amount = fill;
}

void BattleTimerButtonView::SetText(engine::Text* text, int number) {
  if (text != nullptr) text->text = std::to_string(number);
}

bool BattleTimerButtonView::IsActiveShown() const { return Shown(active_root); }
bool BattleTimerButtonView::IsCoolTimeShown() const { return Shown(timer_root); }
bool BattleTimerButtonView::IsBanShown() const { return Shown(ban_root); }

void BattleTimerButtonView::Describe(engine::TypeBuilder<BattleTimerButtonView>& t) {
  using T = BattleTimerButtonView;
  t.Field("timer_text", &T::timer_text)
      .Field("timer_root", &T::timer_root)
      .Field("active_root", &T::active_root)
      .Field("ban_root", &T::ban_root)
      .Field("timer_gauge", &T::timer_gauge)
      .Field("button", &T::button);
}

}  // namespace game
