#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"

namespace engine {
class RecyclingList;
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

// The second result window: counts this battle's jewels and experience orbs
// into the player's totals with tick sounds (on the World's wall clock, the
// count accelerating), and lists the items picked up, list_horizontal_amount
// to a row, as boxes that open. Its start sequence runs when it first becomes
// visible; a tap (Close) tells the result and plays the closing animation,
// whose end reports FinishResult2 (wired in the template; without an
// animation the window finishes at once).
class BattleResultWindow2 : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleResultWindow2>& t);
  static constexpr int kSoundJewel = 1016;
  static constexpr int kSoundExp = 1009;

  void Start() override;
  // The window-wide tap: only while the result shows this window.
  void Close();

  // The totals before the battle's gain and the gains, from the result.
  void SetTotalJewel(int v) { jewel_total_ = v; }
  void SetGetJewel(int v) { get_jewel_ = v; }
  void SetTotalExp(int v) { exp_total_ = v; }
  void SetGetExp(int v) { get_exp_ = v; }

  // The picked-up items in pick-up order; null for an id without an item row.
  const std::vector<const MstItem*>& DropItems() const { return drop_item_ptrs_; }
  bool ItemOpened(int index) const;
  void SetItemOpened(int index);
  int ListItemCount() const { return list_item_count_; }
  // The list's row provider: fills a row object with row r's items.
  void OnUpdate(engine::SceneObject& row, int r);
  // Tick sounds played by the count-up so far.
  int JewelTicks() const { return jewel_ticks_; }
  int ExpTicks() const { return exp_ticks_; }

  // Designer fields.
  engine::Ref<engine::RecyclingList> list_view;  // its item_template is the row "Item"
  int list_horizontal_amount = 4;
  int opend_item_index = 8;  // items at this index or later are shown opened
  engine::Ref<engine::SceneObject> no_drop_item_text;
  engine::Ref<engine::Text> text_jewel_get;
  engine::Ref<engine::Text> text_jewel_total;
  engine::Ref<engine::Text> text_exp_get;
  engine::Ref<engine::Text> text_exp_total;
  engine::Ref<engine::TweenAnimation> close_animation;
  int jewel_move = 6660;  // count-up speed per second of wall clock since the start
  int exp_move = 6660;
  int jewel_snd_cnt = 777;  // counted amount per tick sound; 0 or less plays none
  int exp_snd_cnt = 777;

 private:
  void StartSequence();
  engine::Routine CoUpdateJewelAndExp();
  engine::Routine CoCountUp(bool exp);
  std::vector<std::optional<MstItem>> drop_items_;
  std::vector<const MstItem*> drop_item_ptrs_;
  std::vector<bool> item_opened_list_;
  int list_item_count_ = 0;
  int jewel_total_ = 0;
  int get_jewel_ = 0;
  int exp_total_ = 0;
  int get_exp_ = 0;
  int jewel_ticks_ = 0;
  int exp_ticks_ = 0;
};

}  // namespace game
