#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/menus/equipment/LvUpItems.h"

namespace game {

class ItemIcon;

// The cost of the next step of one sub-level of a familiar: place 0 the
// experience orbs (item 1004), place 1 the material, each amount in
// shortage_color when the working copy holds less. At the limit the view
// shows its inactive root with the summoner-level hint (a higher cap exists)
// or the maximum mark. A step whose cost rows or material item are missing
// keeps the previous cost and flags.
class TsukaimaLvUpNeedItemView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaLvUpNeedItemView>& t);
  static constexpr int kExpPlace = 0;
  static constexpr int kMaterialPlace = 1;

  std::vector<engine::Ref<engine::SceneObject>> items_root;  // the two places
  std::vector<engine::Ref<ItemIcon>> item_icons;
  std::vector<engine::Ref<engine::Text>> amount_texts;
  engine::Ref<engine::SceneObject> root_active;             // shown while the step is possible
  engine::Ref<engine::SceneObject> root_dis_active;         // shown at the limit
  engine::Ref<engine::SceneObject> dis_active_max;          // at the limit, no higher cap exists
  engine::Ref<engine::SceneObject> dis_active_summoner_lv;  // at the limit, a higher cap exists
  engine::Color def_color{1, 1, 1, 1};
  engine::Color shortage_color{1, 0.3f, 0.3f, 1};

  // The cost of raising the sub-level from level, paid from items.
  void SetData(int tsukaima_id, int max_level, int level, const LvUpItems& items);
  bool IsButtonActive() const { return !is_shortage_ && !is_limit_; }
  bool IsShortage() const { return is_shortage_; }
  bool IsLimit() const { return is_limit_; }
  // The cost of the next step: item id to amount.
  const LvUpItems& ConsumeItem() const { return consume_item_; }
  static int GetItemAmount(const LvUpItems& items, int id) { return LvUpItemAmount(items, id); }

 private:
  // Shows the item at the place with the amount, coloured by shortage.
  void ShowPlace(int place, int item_id, int need, bool short_of);
  void SetPlaceActive(int place, bool on);
  LvUpItems consume_item_;
  bool is_shortage_ = false;
  bool is_limit_ = false;
};

}  // namespace game
