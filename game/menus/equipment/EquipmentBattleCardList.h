#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"
#include "game/data/SaveRecords.h"
#include "game/menus/equipment/EquipmentListBase.h"

namespace engine {
class Text;
}

namespace game {

class BattleItemParamView;
class TabButtonGroup;

// One owned card stack of the card picker: icon, the amount held (grey at
// 0), the uses carried into a battle and the mark of a card that sits in a
// slot of the current set.
class EquipmentBattleCardListItem : public EquipmentListItemBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentBattleCardListItem>& t);
  static constexpr engine::Color kNoneHeldColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<ItemIcon> icon;
  engine::Ref<engine::SceneObject> equiped;
  engine::Ref<engine::Text> have_amount;
  engine::Ref<engine::Text> take_amount;

  // Fills the cell from the stack's MstItem row and the first MstBattleItem
  // row of its item; with either missing the cell stays unfilled (card 0).
  void SetData(const ItemCoreData& stack);
  // Empties the cell (card 0).
  void Clear();
  void SetEquiped(bool on);
  int item_id = 0;
  int card_id = 0;
};

// The picker of one battle-card slot: the owned card stacks (held at 0
// too) on four tabs, Recover, Attack, Equip and Skill, the Skill tab
// listing only the cards of _TsukaimaID. The grid's places are made once,
// empty and hidden, and each tab fills them in inventory order. An empty
// slot shows the empty text in place of the panel. Hands back the chosen
// MstBattleItem id (0 for a slot left empty).
class EquipmentBattleCardList : public EquipmentListBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentBattleCardList>& t);
  engine::Ref<BattleItemParamView> param_view;
  engine::Ref<engine::SceneObject> empty_text;
  engine::Ref<TabButtonGroup> tab_group;

  void SetCardIndex(int index) { battle_card_index_ = index; }
  void SetTsukaimaID(int id) { tsukaima_id_ = id; }
  // Builds the places, opens the tab of the slot's card (Recover for an
  // empty slot) and selects it.
  void Start() override;
  // Tab 0, 1, 2, 3: Recover, Attack, Equip, Skill.
  void OnClickTab(int index);
  void TabChange(BattleItemType type);
  // The stack's card belongs on the tab: its first card row has that type
  // and, on the Skill tab, belongs to _TsukaimaID.
  bool IsBattleItemTab(int item_id, BattleItemType type) const;
  // The card sits in a slot of the current set; false for 0 and for no card.
  bool GetIsEquiped(int card_id) const;
  void OnClickIcon(EquipmentBattleCardListItem& cell);
  void Select(int id);

  BattleItemType Type() const { return type_; }
  int CurrentValue() const override { return current_item_id_; }
  const std::vector<engine::Ref<EquipmentBattleCardListItem>>& Cells() const { return cells_; }

 private:
  EquipmentBattleCardListItem* CellOf(int card_id) const;

  int battle_card_index_ = 0;
  int tsukaima_id_ = 0;
  std::vector<ItemCoreData> item_list_;
  std::vector<engine::Ref<EquipmentBattleCardListItem>> cells_;
  BattleItemType type_ = BattleItemType::None;
  int current_item_id_ = 0;
};

}  // namespace game
