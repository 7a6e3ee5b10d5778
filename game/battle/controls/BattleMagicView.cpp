#include "game/battle/controls/BattleMagicView.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ViewNodes.h"

namespace game {

namespace {
using view_nodes::Show;
using view_nodes::Shown;
}  // namespace

void BattleMagicView::SetActive(bool on) { Show(active_root, on); }

void BattleMagicView::SetCoolTime(bool on) {
  Show(timer_root, on);
  if (engine::Button* b = button.Get()) b->SetInteractable(!on);
}

void BattleMagicView::SetCanNotUse(bool on) {
  Show(ban_root, on);
  if (engine::Button* b = button.Get()) b->SetInteractable(!on);
}

void BattleMagicView::SetTimer(int seconds, float fill) {
  if (engine::Text* t = timer_text.Get()) t->text = BattleShieldView::TwoDigits(seconds);
  if (engine::Image* g = timer_gauge.Get()) g->fill_amount = fill;
}

void BattleMagicView::SetText(engine::Text* text, int number) {
  if (text != nullptr) text->text = std::to_string(number);
}

bool BattleMagicView::IsActiveShown() const { return Shown(active_root); }
bool BattleMagicView::IsCoolTimeShown() const { return Shown(timer_root); }
bool BattleMagicView::IsBanShown() const { return Shown(ban_root); }

void BattleMagicView::Describe(engine::TypeBuilder<BattleMagicView>& t) {
  t.Field("timer_text", &BattleMagicView::timer_text)
      .Field("timer_root", &BattleMagicView::timer_root)
      .Field("active_root", &BattleMagicView::active_root)
      .Field("ban_root", &BattleMagicView::ban_root)
      .Field("timer_gauge", &BattleMagicView::timer_gauge)
      .Field("button", &BattleMagicView::button);
}

}  // namespace game
