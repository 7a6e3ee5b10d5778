#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

namespace game {

struct MstItem;
class BattleResultBoxOpenAnimater;
class BattleResultWindow2;
class ItemIcon;

// One cell of the second result window's drop list: an item's icon and, the
// first time the item is shown, its box (by the item's rarity 1 to 3) that
// opens after index x box_open_interval seconds, the icon appearing after
// box_open_wait seconds. The opened flag belongs to the item (kept by the
// window), so a cell the list recycles never replays an opening.
class BattleResultDropItemSolo : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleResultDropItemSolo>& t);
  static constexpr float kOpenedIconScale = 0.25f;

  // Fills the cell with an item of the window's list (null hides the cell).
  void SetData(BattleResultWindow2& window, const MstItem* item, int index);
  int Index() const { return index_; }

  // Designer fields.
  engine::Ref<BattleResultBoxOpenAnimater> box1_root;
  engine::Ref<BattleResultBoxOpenAnimater> box2_root;
  engine::Ref<BattleResultBoxOpenAnimater> box3_root;
  engine::Ref<ItemIcon> icon;
  engine::Ref<engine::Text> amount_text;
  float box_open_wait = 0.5f;       // seconds (scaled)
  float box_open_interval = 0.02f;  // seconds (scaled) per index

 private:
  engine::Routine CoIcon();
  engine::Routine CoBox(int rarity);
  BattleResultBoxOpenAnimater* BoxOf(int rarity) const;
  int index_ = 0;
  engine::RoutineId icon_routine_ = 0;
  engine::RoutineId box_routine_ = 0;
};

}  // namespace game
