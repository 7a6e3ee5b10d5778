#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/menus/equipment/EquipmentListBase.h"

namespace game {

class TsukaimaMagicParamView;
struct MstTsukaimaMagic;

// An owned-or-not entry of a magic picker: the item's icon when the
// inventory has a stack of the magic's item, the mask when not.
class EquipmentItemListItem : public EquipmentListItemBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentItemListItem>& t);
  engine::Ref<ItemIcon> icon;
  engine::Ref<engine::SceneObject> not_have_mask;

  bool IsHave = false;
  int mst_item_id = 0;

 protected:
  void ShowItem(int item_id);
};

// One familiar magic of the familiar-magic picker.
class EquipmentTsukaimaMagicListItem : public EquipmentItemListItem {
 public:
  static void Describe(engine::TypeBuilder<EquipmentTsukaimaMagicListItem>& t);
  void SetData(const MstTsukaimaMagic& row);
  int mst_magic_id = 0;
};

// The picker of a familiar's magic: the magics of category Magic of
// _TsukaimaID in table order, those whose item is held choosable. Hands
// back the chosen MstTsukaimaMagic id.
class EquipmentTsukaimaMagicList : public EquipmentListBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentTsukaimaMagicList>& t);
  engine::Ref<TsukaimaMagicParamView> param_view;

  void SetTsukaimaID(int id) { tsukaima_id_ = id; }
  // Builds the grid and selects the current set's magic.
  void Start() override;
  void OnClickIcon(EquipmentTsukaimaMagicListItem& cell);
  void Select(int id);

  int CurrentValue() const override { return current_magic_id_; }
  const std::vector<engine::Ref<EquipmentTsukaimaMagicListItem>>& Cells() const { return cells_; }

 private:
  EquipmentTsukaimaMagicListItem* CellOf(int id) const;
  void SetCursors(int id);

  int tsukaima_id_ = 0;
  std::vector<engine::Ref<EquipmentTsukaimaMagicListItem>> cells_;
  int current_magic_id_ = 0;
};

}  // namespace game
