#include "game/battle/skills/BattleCardView.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/controls/ViewNodes.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabName.h"
#include "game/frame/icons/BattleCardIcon.h"

namespace game {

namespace {
using view_nodes::Show;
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

void BattleCardView::SetCoolTime(bool on) { ShowTimer(on); }
void BattleCardView::SetCanNotUse(bool on) { ShowBan(on); }
void BattleCardView::SetAmountMaxVisible(bool on) { Show(amount_max_root, on); }

void BattleCardView::SetButtonInteractable(bool on) {
  if (engine::Button* b = button.Get()) b->SetInteractable(on);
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

void BattleCardView::OnClick() {
  if (BattleCardControllerParent* row = BattleCardControllerParent::Instance(world()))
    row->OnClickCard(*this);
}

bool BattleCardView::IsButtonInteractable() const {
  const engine::Button* b = button.Get();
  return b != nullptr && b->interactable;
}

void BattleCardView::Describe(engine::TypeBuilder<BattleCardView>& t) {
  using T = BattleCardView;
  t.Base<BattleTimerButtonView>()
      .Field("item_name", &T::item_name)
      .Field("amount", &T::amount)
      .Field("max", &T::max)
      .Field("amount_max_root", &T::amount_max_root)
      .Field("icon", &T::icon)
      .Field("index", &T::index)
      .Field("base_position", &T::base_position)
      .Field("card_position_select", &T::card_position_select)
      .Field("card_position_active", &T::card_position_active)
      .Field("rotate", &T::rotate)
      .Action("OnClick", &T::OnClick);
}

}  // namespace game
