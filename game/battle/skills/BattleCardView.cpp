#include "game/battle/skills/BattleCardView.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ViewNodes.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabName.h"
#include "game/frame/icons/BattleCardIcon.h"

namespace game {

namespace {
using view_nodes::Show;
using view_nodes::Shown;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void BattleCardView::SetIcon(int battle_item_id) {
  BattleCardIcon* i = icon.Get();
  if (i == nullptr) return;
  if (MenuGameData::Instance(world()).IsTutorial)
    i->LoadIconResource(PrefabName::BattleCard(battle_item_id), PrefabFactory::PrefabType::BattleCard,
                        nullptr);
  else
    i->SetIcon(battle_item_id);
}

void BattleCardView::SetActive(bool on) { Show(active_root, on); }
void BattleCardView::SetCoolTime(bool on) { Show(timer_root, on); }
void BattleCardView::SetCanNotUse(bool on) { Show(ban_root, on); }
void BattleCardView::SetAmountMaxVisible(bool on) { Show(amount_max_root, on); }

void BattleCardView::SetButtonInteractable(bool on) {
  if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

void BattleCardView::SetTimer(int seconds, float fill) {
  if (engine::Text* t = timer_text.Get()) t->text = BattleShieldView::TwoDigits(seconds);
  if (engine::Image* g = timer_gauge.Get()) g->fill_amount = fill;
}

void BattleCardView::SetMax(int number) { SetText(max.Get(), number); }

void BattleCardView::SetAmount(int number) {
  engine::Text* t = amount.Get();
  SetText(t, number);
  if (t != nullptr && number == 0) t->color = kGrey;
}

void BattleCardView::SetItemName(const std::string& name) {
  if (engine::Text* t = item_name.Get()) t->text = name;
}

void BattleCardView::SetText(engine::Text* text, int number) {
  if (text != nullptr) text->text = std::to_string(number);
}

void BattleCardView::OnClick() {
  if (BattleCardControllerParent* row = BattleCardControllerParent::Instance(world()))
    row->OnClickCard(*this);
}

bool BattleCardView::IsActiveShown() const { return Shown(active_root); }
bool BattleCardView::IsCoolTimeShown() const { return Shown(timer_root); }
bool BattleCardView::IsBanShown() const { return Shown(ban_root); }
bool BattleCardView::IsButtonInteractable() const {
  const engine::Button* b = button.Get();
  return b != nullptr && b->interactable;
}

void BattleCardView::Describe(engine::TypeBuilder<BattleCardView>& t) {
  using T = BattleCardView;
  t.Field("item_name", &T::item_name)
      .Field("amount", &T::amount)
      .Field("max", &T::max)
      .Field("amount_max_root", &T::amount_max_root)
      .Field("icon", &T::icon)
      .Field("timer_text", &T::timer_text)
      .Field("timer_root", &T::timer_root)
      .Field("timer_gauge", &T::timer_gauge)
      .Field("active_root", &T::active_root)
      .Field("ban_root", &T::ban_root)
      .Field("index", &T::index)
      .Field("base_position", &T::base_position)
      .Field("card_position_select", &T::card_position_select)
      .Field("card_position_active", &T::card_position_active)
      .Field("rotate", &T::rotate)
      .Field("button", &T::button)
      .Action("OnClick", &T::OnClick);
}

}  // namespace game
