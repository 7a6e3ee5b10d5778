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

namespace {

json Character(const std::string& name, const std::string& file, int index) {
  return {{"name", name},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sprite", "enemy/" + file}},
            {{"type", "CreditCharacterObj"}, {"chara_file_name", file}, {"same_chara_index", index}}}}};
}

}  // namespace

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

BattleMapCustomController00002001* EndingScriptTest::Make(json monster_ids) {
  json script = {{"type", "BattleMapCustomController00002001"},
                 {"monster_ids", monster_ids},
                 {"judge_strings", {"a", "b", "c"}},
                 {"table_bg", "Table"},
                 {"scroll", "Roll"},
                 {"strings1", {"Roll/A0", "Roll/A1"}},
                 {"strings2", {"Roll/B0", "Roll/X"}},
                 {"strings3", json::array()},
                 {"strings5", {"Roll/C0", "Roll/C1"}},
                 {"complete_judge_timings", {300, 350, 5, 0, 400}},
                 {"disactive_color", {0.5, 0.5, 0.5, 1}},
                 {"scroll_y_start", -600},
                 {"scroll_y_end", 600},
                 {"scroll_duration", 600},
                 {"before_wait", 10},
                 {"bg_scroll_y", -1000},
                 {"thankyou_for_playing_duration", 5},
                 {"success_effect_l", {"L"}},
                 {"success_effect_c", {"C"}},
                 {"success_effect_r", {"R"}},
                 {"effect_roots", {"RootL", "RootC", "RootR"}},
                 {"anime_root_apple", "Apple"},
                 {"anime_root_no_apple", "NoApple"}};
  json particle = {{"type", "ParticleSystem"}, {"lifetime", 100.0}, {"play_on_awake", false}};
  json roll = {{"name", "Roll"},
               {"children",
                {Character("A0", "a", 0), Character("A1", "a", 1), Character("B0", "b", 0),
                 Character("X", "nobody", 0), Character("C0", "c", 0), Character("C1", "c", 1)}}};
  json tree = {{"name", "BattleMap00002001"},
               {"components", {script}},
               {"children",
                {{{"name", "Table"}},
                 roll,
                 {{"name", "L"}, {"components", {particle}}},
                 {{"name", "C"}, {"components", {particle}}},
                 {{"name", "R"}, {"components", {particle}}},
                 {{"name", "RootL"}, {"transform", {{"position", {-200, 0, 0}}}}},
                 {{"name", "RootC"}},
                 {{"name", "RootR"}},
                 {{"name", "Apple"}, {"active", false}},
                 {{"name", "NoApple"}, {"active", false}}}}};
  engine::SceneObject* map = w->Instantiate(tree, "test/ending");
  return map->GetComponent<BattleMapCustomController00002001>();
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
