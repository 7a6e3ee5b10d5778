#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"
#include "game/menus/equipment/EquipmentListBase.h"
#include "game/menus/equipment/EquipmentTsukaimaMagicList.h"

namespace game {

class BasicMagicParamView;
struct MstBasicMagic;

// One sword, arrow or shield magic of the weapon picker.
class EquipmentBaseMagicListItem : public EquipmentItemListItem {
 public:
  static void Describe(engine::TypeBuilder<EquipmentBaseMagicListItem>& t);
  void SetData(const MstBasicMagic& row);
  int mst_weapon_id = 0;
};

// The picker of the sword, arrow or shield magic (_Type): the basic magics
// of that kind in table order, those whose item is held choosable, with the
// damage each would deal for the current familiar and set. Hands back the
// chosen MstBasicMagic id.
class EquipmentBaseMagicList : public EquipmentListBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentBaseMagicList>& t);
  engine::Ref<BasicMagicParamView> param_view;

  void SetBasicMagicType(BasicMagicType type) { type_ = type; }
  // The current set's magic of the kind; 0 without a set or for None.
  int GetNowEquipment() const;
  // Builds the grid and selects the current set's magic of the kind.
  void Start() override;
  void OnClickIcon(EquipmentBaseMagicListItem& cell);
  void Select(int id);

  BasicMagicType Type() const { return type_; }
  int CurrentValue() const override { return current_weapon_id_; }
  const std::vector<engine::Ref<EquipmentBaseMagicListItem>>& Cells() const { return cells_; }

 private:
  EquipmentBaseMagicListItem* CellOf(int id) const;
  void SetCursors(int id);

  BasicMagicType type_ = BasicMagicType::None;
  std::vector<engine::Ref<EquipmentBaseMagicListItem>> cells_;
  int current_weapon_id_ = 0;
};

}  // namespace game
