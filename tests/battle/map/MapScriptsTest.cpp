#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/data/BattleState.h"
#include "game/data/MenuGameData.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/map/MapScriptsTestSupport.h"

using battle_test::BattleWorld;
using game::BattleMapCustomController00002001;
using map_scripts_test::EndingScriptTest;
using map_scripts_test::kArea;
using Phase = BattleMapCustomController00002001::EndingPhase;
using nlohmann::json;

namespace {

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

}  // namespace
