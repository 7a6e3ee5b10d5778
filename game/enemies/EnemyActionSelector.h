#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace game {

class EnemyObject;
struct MstEnemyAction;
struct MstEnemyActionLot;

// The action lottery of an enemy with a repertoire, placed on its template
// beside the enemy. Lot picks the enemy's action group (MstEnemyActionLot:
// its rows of the enemy's level band that pass their conditions, the last
// in table order winning), then draws one action of the group
// (MstEnemyAction) by weight out of 10000 through the World's random source.
// Each drawn action is logged by name. The conditions read the state before
// the draw, and a draw that gives none leaves the last action as it was, so
// PrevGroupIDSelected names the group of the last successful draw.
class EnemyActionSelector : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyActionSelector>& t);
  // A value the enemy exposes to its rows (a phase, a count of children...).
  using ConditionCustom = std::function<int()>;

  // ---- Designer field ----
  engine::Ref<EnemyObject> enemy_obj;

  // The counts go back to 0; the last action is kept.
  void Init();
  void OnMoveEnd() { ++move_cnt_; }
  void SetCustom(ConditionCustom custom) { get_custom_ = std::move(custom); }
  void SetCustom2(ConditionCustom custom) { get_custom2_ = std::move(custom); }

  // The next action, or null: no row matches, the group has no actions, or
  // the weights add up to less than the draw (which still counts as a draw).
  const MstEnemyAction* Lot();

  int GetConditionValue(EnemyActionCondition condition) const;
  static bool IsMatchCondition(int conditionValue, EnemyActionFomula formula, int value);
  bool IsMatchConditionLot(const MstEnemyActionLot& row) const;

  // The action of `group` drawn at r (0..9999): the first whose running sum
  // of lotRate x 100 reaches r, in table order; null when none does.
  static const MstEnemyAction* PickByWeight(const std::vector<MstEnemyAction>& actions, int group, int r);

  int MoveCnt() const { return move_cnt_; }
  // The last action drawn successfully, or null before the first.
  const MstEnemyAction* Action() const { return action_; }
  int LotCount() const { return lot_count_; }

 private:
  EnemyObject* Enemy() const;
  int ReadCustom(const ConditionCustom& custom, bool& warned, const char* which) const;

  int move_cnt_ = 0;
  const MstEnemyAction* action_ = nullptr;
  int lot_count_ = 0;
  ConditionCustom get_custom_;
  ConditionCustom get_custom2_;
  mutable bool warned_no_enemy_ = false;
  mutable bool warned_custom_ = false;
  mutable bool warned_custom2_ = false;
};

}  // namespace game
