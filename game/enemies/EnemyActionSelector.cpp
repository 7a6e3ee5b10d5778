#include "game/enemies/EnemyActionSelector.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void EnemyActionSelector::Init() {
  move_cnt_ = 0;
  lot_count_ = 0;
}

EnemyObject* EnemyActionSelector::Enemy() const {
  EnemyObject* e = enemy_obj.Get();
  if (e == nullptr && !warned_no_enemy_) {
    warned_no_enemy_ = true;
    world().log().Warning("EnemyActionSelector on '" + object().Path() +
                          "': no enemy in 'enemy_obj'; nothing is drawn");
  }
  return e;
}

int EnemyActionSelector::ReadCustom(const ConditionCustom& custom, bool& warned, const char* which) const {
  if (custom) return custom();
  // Rows that test a value the enemy never installed read it as 0.
  if (!warned) {
    warned = true;
    world().log().Warning(std::string("EnemyActionSelector on '") + object().Path() + "': no " + which +
                          " callback installed; it reads 0");
  }
  return 0;
}

int EnemyActionSelector::GetConditionValue(EnemyActionCondition condition) const {
  const EnemyObject* e = enemy_obj.Get();
  // A maximum of 0 reads 0 rather than dividing by it.
  auto percent = [](int now, int max) {
    return max == 0 ? 0 : static_cast<int>(static_cast<float>(now) * 100.0f / static_cast<float>(max));
  };
  switch (condition) {
    case EnemyActionCondition::HPPersent:
      return e != nullptr ? percent(e->HP, e->GetHPMax()) : 0;
    case EnemyActionCondition::SPPersent:
      return e != nullptr ? percent(e->SP, e->GetSPMax()) : 0;
    case EnemyActionCondition::Lv:
      return e != nullptr ? e->level_total : 0;
    case EnemyActionCondition::LotCount:
      return lot_count_;
    case EnemyActionCondition::MoveCount:
      return move_cnt_;
    case EnemyActionCondition::PrevGroupIDSelected:
      return action_ != nullptr ? action_->groupID : 0;
    case EnemyActionCondition::Custom:
      return ReadCustom(get_custom_, warned_custom_, "Custom");
    case EnemyActionCondition::Custom2:
      return ReadCustom(get_custom2_, warned_custom2_, "Custom2");
    default:
      return 0;
  }
}

bool EnemyActionSelector::IsMatchCondition(int c, EnemyActionFomula formula, int v) {
  switch (formula) {
    case EnemyActionFomula::Equal:
      return c == v;
    case EnemyActionFomula::NotEqual:
      return c != v;
    case EnemyActionFomula::Greater:
      return c > v;
    case EnemyActionFomula::GreaterOrEqual:
      return c >= v;
    case EnemyActionFomula::Less:
      return c < v;
    case EnemyActionFomula::LessOrEqual:
      return c <= v;
    default:
      return true;
  }
}

bool EnemyActionSelector::IsMatchConditionLot(const MstEnemyActionLot& row) const {
  const bool a = IsMatchCondition(GetConditionValue(row.conditionA), row.formulaA, row.valueA);
  const bool b = IsMatchCondition(GetConditionValue(row.conditionB), row.formulaB, row.valueB);
  switch (row.conditionAB) {
    case EnemyActionMultiCondition::And:
      return a && b;
    case EnemyActionMultiCondition::None:
    case EnemyActionMultiCondition::Or:
      // With the second formula None, b is true: such a row always matches.
      return a || b;
    default:
      return false;
  }
}

const MstEnemyAction* EnemyActionSelector::PickByWeight(const std::vector<MstEnemyAction>& actions, int group,
                                                        int r) {
  int sum = 0;
  for (const MstEnemyAction& a : actions) {
    if (a.groupID != group) continue;
    sum += a.lotRate * 100;
    if (sum >= r) return &a;
  }
  return nullptr;
}

const MstEnemyAction* EnemyActionSelector::Lot() {
  const EnemyObject* e = Enemy();
  if (e == nullptr) return nullptr;
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  // 1. The last matching row of the enemy's level band wins.
  const MstEnemyActionLot* chosen = nullptr;
  for (const MstEnemyActionLot& row : tables.Instance<MstEnemyActionLot>().DataList()) {
    if (row.enemyMstId != e->mst_id || row.lotLvMin > e->level_total || e->level_total > row.lotLvMax)
      continue;
    if (IsMatchConditionLot(row)) chosen = &row;
  }
  if (chosen == nullptr) return nullptr;
  // 2. A group without actions draws nothing and counts nothing.
  const std::vector<MstEnemyAction>& actions = tables.Instance<MstEnemyAction>().DataList();
  bool any = false;
  for (const MstEnemyAction& a : actions)
    if (a.groupID == chosen->mst_id) {
      any = true;
      break;
    }
  if (!any) return nullptr;
  // 3. The weighted draw; a sum short of r draws none and clears the last
  // action, so PrevGroupIDSelected then reads 0.
  const int r = w.random().Range(0, 10000);
  const MstEnemyAction* drawn = PickByWeight(actions, chosen->mst_id, r);
  action_ = drawn;
  if (drawn != nullptr) w.log().Info("<color=green>アクション抽選 " + drawn->name + "</color>");
  ++lot_count_;
  return drawn;
}

void EnemyActionSelector::Describe(engine::TypeBuilder<EnemyActionSelector>& t) {
  t.Field("enemy_obj", &EnemyActionSelector::enemy_obj);
}

}  // namespace game
