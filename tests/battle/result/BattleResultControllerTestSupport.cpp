#include "tests/battle/result/BattleResultControllerTestSupport.h"

#include "engine/core/Json.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/PlayerQuestManager.h"

namespace result_controller_test {

void BattleResultControllerTest::StartWithGoals(int goals) {
  nlohmann::json patch = {{"rankBattle", 1}, {"rankDamage", 100000}, {"rankTime", 100000}};
  if (goals < 3) patch["rankTime"] = 0;
  if (goals < 2) patch["rankDamage"] = -1;
  if (goals < 1) patch["rankBattle"] = 0;
  PatchArea(kArea, patch);
  StartBattle(kArea);
}

void BattleResultControllerTest::Gather(int jewels, int orbs) {
  player()->AddJewel(jewels);
  player()->AddExp(orbs);
}

game::QuestAreaData* BattleResultControllerTest::Record() {
  return game::PlayerQuestManager::GetAreaData(*world(), kArea);
}

void BattleResultControllerTest::SeedRecord(int clear_state, int jewel_max, int exp_max) {
  game::QuestAreaData r;
  r.area_id = kArea;
  r.clear_state = clear_state;
  r.jewel_max = jewel_max;
  r.exp_max = exp_max;
  r.play_count = 1;
  game::PlayerQuestManager::AddAreaData(*world(), r);
}

game::BattleCardControllerParent* BattleResultControllerTest::AddCardRow() {
  if (auto* row = game::BattleCardControllerParent::Instance(*world())) return row;
  return world()->CreateObject("CardRow")->AddComponent<game::BattleCardControllerParent>();
}

}  // namespace result_controller_test
