#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/ImageEffect.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/battle/map/CreditCharacterObj.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleJewelObject.h"
#include "game/data/MenuGameData.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::BattleWorld;
using game::BattleMapCustomController00002001;
using Phase = BattleMapCustomController00002001::EndingPhase;
using nlohmann::json;

namespace {

constexpr int kArea = 2001;

json Character(const std::string& name, const std::string& file, int index) {
  return {{"name", name},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sprite", "enemy/" + file}},
            {{"type", "CreditCharacterObj"}, {"chara_file_name", file}, {"same_chara_index", index}}}}};
}

// The ending script on a small map: three credit enemies of two each
// (ids 11, 12, 13 named "a", "b", "c"), lines A (a#0, a#1), B (b#0 and a
// character of no judge name), an empty line judged before the roll, and
// line 4 C (c#0, c#1); a credit phase of 10 + 600 steps and a 5-step close.
class EndingScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  BattleMapCustomController00002001* Make(json monster_ids = {11, 12, 13}) {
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
  engine::SceneObject* Find(BattleMapCustomController00002001* s, const char* path) {
    return s->object().Find(path);
  }
  int Particles(BattleMapCustomController00002001* s, const char* name) {
    return Find(s, name)->GetComponent<engine::ParticleSystem>()->ParticleCount();
  }
  int JewelTotal() {
    int total = 0;
    for (const auto& r : game::BattleJewelManager::Instance(*w)->ActiveObjects())
      if (const auto* j = dynamic_cast<const game::BattleJewelObject*>(r.Get())) total += j->PoolKey();
    return total;
  }
  // Runs steps up to the credit counter value (in the credit phase).
  void RunToCredit(BattleMapCustomController00002001* s, int cnt) {
    while (!(s->GetPhase() == Phase::Credit && s->CreditCnt() >= cnt)) {
      w->RunFixedSteps(1);
      ASSERT_LT(w->time().fixed_step_count, 100000);
    }
  }

  BattleWorld w;
  game::MainGameSE* se = nullptr;
};

TEST_F(EndingScriptTest, CreditsStartOnTheStepAfterTheSixthEnemyFinished) {
  BattleMapCustomController00002001* s = Make();
  w->RunFixedSteps(1);
  EXPECT_EQ(s->EnemyFinishCount(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(s->DefeatStates(0).size(), 2u);  // from the id's first row
  s->DefeatEnemy(11, 0);
  s->VanishEnemy(11, 1);
  s->DefeatEnemy(12, 1);
  s->VanishEnemy(99, 0);  // not a credit enemy
  s->VanishEnemy(12, 0);
  s->DefeatEnemy(13, 0);
  w->RunFixedSteps(5);
  EXPECT_EQ(s->GetPhase(), Phase::DefeatEnemy);
  s->VanishEnemy(13, 1);
  EXPECT_EQ(s->GetPhase(), Phase::DefeatEnemy);
  w->RunFixedSteps(1);
  EXPECT_EQ(s->GetPhase(), Phase::BeforeCredit);
  EXPECT_EQ(s->CreditCnt(), 0);  // nothing else happened in that step
  EXPECT_TRUE(Find(s, "NoApple")->activeSelf());
  EXPECT_FALSE(Find(s, "Apple")->activeSelf());
  // The backdrop scrolls away, then the roll starts at before_wait + 1.
  w->RunFixedSteps(5);
  EXPECT_FLOAT_EQ(Find(s, "Table")->LocalPosition().y, -1000.0f * 4 / 10);
  w->RunFixedSteps(6);
  EXPECT_EQ(s->GetPhase(), Phase::Credit);
  EXPECT_EQ(s->CreditCnt(), 11);
  EXPECT_FLOAT_EQ(Find(s, "Table")->LocalPosition().y, -1000);
  w->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(Find(s, "Roll")->LocalPosition().y, -600 + 1200.0f * 11 / 600);
}

TEST_F(EndingScriptTest, CompleteLinesPayOnceAtTheirJudgeStep) {
  BattleMapCustomController00002001* s = Make();
  for (int i : {0, 1}) s->DefeatEnemy(11, i);
  s->DefeatEnemy(12, 0);
  s->VanishEnemy(12, 1);
  for (int i : {0, 1}) s->DefeatEnemy(13, i);
  w->RunFixedSteps(1);
  ASSERT_EQ(s->GetPhase(), Phase::BeforeCredit);
  // Defeated characters keep their colour; the rest are tinted.
  auto color = [&](const char* n) { return Find(s, n)->GetComponent<engine::SpriteRenderer>()->color; };
  EXPECT_EQ(color("Roll/A0"), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(color("Roll/X"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(s->IsComplete(1));
  EXPECT_TRUE(s->IsComplete(2));  // empty
  EXPECT_FALSE(s->IsComplete(16));

  // Jewels made per credit counter value (they fly off and leave the list later).
  std::vector<std::pair<int, int>> paid;
  while (s->GetPhase() != Phase::End) {
    const int cnt = s->CreditCnt();
    const bool credit = s->GetPhase() == Phase::Credit;
    const int before = JewelTotal();
    w->RunFixedSteps(1);
    if (JewelTotal() > before) paid.emplace_back(credit ? cnt : -1, JewelTotal() - before);
    if (credit && cnt == 300) {
      EXPECT_EQ(Particles(s, "L"), 1);  // line 0: the left burst
      EXPECT_TRUE(se->IsPlayedRecently(BattleMapCustomController00002001::kSoundSuccess));
    }
    if (credit && cnt == 400) {
      EXPECT_EQ(Particles(s, "C"), 1);  // line 4: the centre one
    }
  }
  // Line 1 never completes; line 2 was judged before the roll: neither pays.
  EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{300, 999}, {400, 999}}));
  EXPECT_EQ(Particles(s, "R"), 0);
  EXPECT_EQ(w.w.log.Errors(), 0);
}

TEST_F(EndingScriptTest, StepsOnlyWhileControlableAndEndsAfterTheClose) {
  BattleMapCustomController00002001* s = Make(json::array());
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFixedSteps(10);
  EXPECT_EQ(s->GetPhase(), Phase::DefeatEnemy);
  w.SetState(game::BattleState::STATE::CONTROLABLE);
  w->RunFixedSteps(1);  // no credit enemies: all finished at once
  EXPECT_EQ(s->GetPhase(), Phase::BeforeCredit);
  RunToCredit(s, 599);
  w->RunFixedSteps(2);
  EXPECT_EQ(s->GetPhase(), Phase::ThankyouForPlaying);
  EXPECT_FLOAT_EQ(Find(s, "Roll")->LocalPosition().y, 600);
  w->RunFixedSteps(5);
  EXPECT_EQ(s->GetPhase(), Phase::ThankyouForPlaying);
  w->RunFixedSteps(1);
  EXPECT_EQ(s->GetPhase(), Phase::End);
}

TEST_F(EndingScriptTest, DataTheTablesDoNotCoverIsLoggedAndKeptInLine) {
  // 14 has no wave row: no enemies, counted as finished, the others stay in place.
  BattleMapCustomController00002001* s = Make({11, 14, 13});
  w->RunFixedSteps(1);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "credit enemy 14 has no wave row"));
  EXPECT_TRUE(s->DefeatStates(1).empty());
  EXPECT_EQ(s->DefeatStates(2).size(), 2u);
  // An index beyond an id's enemies finishes it but defeats nothing.
  s->DefeatEnemy(13, 5);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "beyond its 2 enemies"));
  EXPECT_EQ(s->EnemyFinishCount()[2], 1);
  EXPECT_EQ(s->DefeatStates(2), (std::vector<bool>{false, false}));
  EXPECT_FALSE(s->GetIsDefeat(7, "c"));
}

TEST_F(EndingScriptTest, TheMoonMapsFarBackdropPicksTheAppleClosing) {
  engine::SceneObject* moon = w->Instantiate(
      json{
          {"name", "BattleMap00010510"},
          {"components",
           {{{"type", "BattleMapCustomController00010510"},
             {"table_root", "Table"},
             {"far_bg_root", "Far"},
             {"far_bg_moon_root", "Far/Moon"},
             {"moon_mask", "Mask"}}}},
          {"children",
           {{{"name", "Table"}}, {{"name", "Far"}, {"children", {{{"name", "Moon"}}}}}, {{"name", "Mask"}}}}},
      "test/moon");
  auto* script = moon->GetComponent<game::BattleMapCustomController00010510>();
  game::MenuGameData::Instance(*w).IsAppleDefeat = true;
  w->RunFrames(1);  // it starts: table shown, far backdrop hidden, the apple forgotten
  EXPECT_FALSE(game::MenuGameData::Instance(*w).IsAppleDefeat);
  EXPECT_TRUE(moon->Find("Table")->activeSelf());
  EXPECT_FALSE(moon->Find("Far")->activeSelf());
  script->ChangeBG(2);  // nothing
  EXPECT_TRUE(moon->Find("Table")->activeSelf());
  script->ChangeBG(1);
  EXPECT_FALSE(moon->Find("Table")->activeSelf());
  EXPECT_TRUE(moon->Find("Far")->activeSelf());
  EXPECT_TRUE(moon->Find("Far/Moon")->activeSelf());
  script->SetMoonRootRot(30);
  script->SetMoonMaskPos(12);
  EXPECT_FLOAT_EQ(moon->Find("Far/Moon")->LocalRotation(), 30);
  EXPECT_EQ(moon->Find("Mask")->LocalPosition(), (engine::Vec3{12, 0, 0}));
  EXPECT_TRUE(game::MenuGameData::Instance(*w).IsAppleDefeat);

  BattleMapCustomController00002001* ending = Make(json::array());
  w->RunFixedSteps(1);
  EXPECT_TRUE(Find(ending, "Apple")->activeSelf());
  EXPECT_FALSE(Find(ending, "NoApple")->activeSelf());
}

TEST(SnowMapScript, FadesInByGameTimeAndHoldsWhilePaused) {
  battle_test::BattleWorld w;
  engine::SceneObject* map = w->Instantiate(
      json{{"name", "BattleMap"},
           {"components",
            {{{"type", "BattleMapCustomController00011205"},
              {"snow", "Snow"},
              {"fade_time", 1.0},
              {"fade_curve", json::array({{0, 0, 1, 1}, {1, 1, 1, 1}})}}}},
           {"children", {{{"name", "Snow"}, {"components", {{{"type", "ImageEffect"}, {"kind", "snow"}}}}}}}},
      "test/snow");
  auto* script = map->GetComponent<game::BattleMapCustomController00011205>();
  auto* snow = map->Find("Snow")->GetComponent<engine::ImageEffect>();
  w->RunFrames(1);
  EXPECT_FALSE(snow->IsOn());
  script->SnowActive();
  EXPECT_TRUE(snow->IsOn());
  w->RunFrames(30);  // about half a second
  const float half = snow->Amount();
  EXPECT_GT(half, 0.1f);
  EXPECT_LT(half, 0.15f);
  w->SetTimeScale(0);  // paused
  w->RunFrames(120);
  EXPECT_FLOAT_EQ(snow->Amount(), half);
  w->SetTimeScale(1);
  w->RunFrames(40);
  EXPECT_FLOAT_EQ(snow->Amount(), 0.25f);
  script->SnowDisActive();
  EXPECT_FALSE(snow->IsOn());
}

}  // namespace
