#include "tests/battle/map/MapScriptsTestSupport.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/draw/ParticleSystem.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleJewelObject.h"
#include "game/data/MenuGameData.h"
#include "game/frame/sound/MainGameSE.h"

namespace map_scripts_test {

using game::BattleMapCustomController00002001;
using Phase = BattleMapCustomController00002001::EndingPhase;
using nlohmann::json;

void EndingScriptTest::SetUp() {
  game::MenuGameData::Instance(*w).SelectedAreaID = kArea;
  auto row = [](int id, int enemy) {
    return json{{"id", id}, {"mst_id", id}, {"area_id", kArea}, {"enemy_id", enemy}, {"create_length", 2}};
  };
  w.SetTable("MstBattleEnemyTable", json::array({row(1, 11), row(2, 12), row(3, 13), row(4, 11)}));
  engine::SceneObject* managers = w->CreateObject("Managers");
  managers->AddComponent<game::BattleJewelManager>();
  se = managers->AddComponent<game::MainGameSE>();
  w->Instantiate(json{{"name", "Jewels"},
                      {"components",
                       {{{"type", "BattleJewelFactory"},
                         {"source",
                          {"Prefabs/BattleJewel/BattleJewel100", "Prefabs/BattleJewel/BattleJewel010",
                           "Prefabs/BattleJewel/BattleJewel001"}},
                         {"root", "Root"},
                         {"target", "Counter"}}}},
                      {"children", {{{"name", "Root"}}, {{"name", "Counter"}}}}},
                 "test/jewels");
  w->RunFrames(2);  // the jewel templates arrive
}

engine::SceneObject* EndingScriptTest::Find(BattleMapCustomController00002001* s, const char* path) {
  return s->object().Find(path);
}

int EndingScriptTest::Particles(BattleMapCustomController00002001* s, const char* name) {
  return Find(s, name)->GetComponent<engine::ParticleSystem>()->ParticleCount();
}

int EndingScriptTest::JewelTotal() {
  int total = 0;
  for (const auto& r : game::BattleJewelManager::Instance(*w)->ActiveObjects())
    if (const auto* j = dynamic_cast<const game::BattleJewelObject*>(r.Get())) total += j->PoolKey();
  return total;
}

void EndingScriptTest::RunToCredit(BattleMapCustomController00002001* s, int cnt) {
  while (!(s->GetPhase() == Phase::Credit && s->CreditCnt() >= cnt)) {
    w->RunFixedSteps(1);
    ASSERT_LT(w->time().fixed_step_count, 100000);
  }
}

}  // namespace map_scripts_test
