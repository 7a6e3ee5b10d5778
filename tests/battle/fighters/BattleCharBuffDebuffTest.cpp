#include <gtest/gtest.h>

#include <set>

#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using game::BattleCharBuffDebuff;
using nlohmann::json;

namespace {

json BuffRow(int mst_id, int group, int type, int active_frame, int bullet = 0, int interval = 0) {
  return {{"mst_id", mst_id},
          {"group_id", group},
          {"type", type},
          {"calcType", 1},
          {"paramType", 3},
          {"efficient", 10.0},
          {"bullet_mst_id", bullet},
          {"bullet_interval", interval},
          {"activeFrame", active_frame}};
}

class BattleCharBuffDebuffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstBuffDebuff",
               json::array({BuffRow(1, 10, 1, 300), BuffRow(2, 10, 1, 300), BuffRow(3, 10, 2, 300),
                            BuffRow(4, 20, 1, -1), BuffRow(5, 30, 1, 0), BuffRow(6, 40, 1, 180, 500, 60)}));
    w.SetTable("MstAttack", json::array({AttackRow(500)}));
    factory = w.Add<game::BattleCharBuffDebuffFactory>("buffs");
    fighter = w.Add<TestFighter>("fighter");
    sounds = w.Add<game::MainGameSE>("sounds");
  }
  const BattleCharBuffDebuff* First() const { return fighter->BuffDebuffList().front().Get(); }

  BattleWorld w;
  game::BattleCharBuffDebuffFactory* factory = nullptr;
  TestFighter* fighter = nullptr;
  game::MainGameSE* sounds = nullptr;  // the battle's sound throttle
};

TEST_F(BattleCharBuffDebuffTest, GroupStartsEveryRowWithItsSoundInTableOrder) {
  fighter->patk = 30;
  fighter->SetBuff(10);
  // Rows 1 and 2 both ask for 1119: the throttle passes an id once a frame.
  EXPECT_EQ(sounds->SEQueue(), (std::vector<int>{1119, 1120}));
  ASSERT_EQ(fighter->BuffDebuffList().size(), 3u);
  EXPECT_EQ(fighter->GetPhAttack(), 60);

  w->RunFrames(1);  // the throttle hands its requests on
  ASSERT_TRUE(sounds->SEQueue().empty());
  fighter->SetBuff(99);  // a group without rows
  EXPECT_TRUE(sounds->SEQueue().empty());
  EXPECT_EQ(fighter->BuffDebuffList().size(), 3u);
}

TEST_F(BattleCharBuffDebuffTest, ReapplyingRestartsDurationAndInterval) {
  fighter->SetBuff(40);
  w->RunFixedSteps(50);
  EXPECT_EQ(First()->frameCnt, 50);
  fighter->SetBuff(40);
  ASSERT_EQ(fighter->BuffDebuffList().size(), 1u);  // never stacks with itself
  EXPECT_EQ(First()->frameCnt, 0);
  EXPECT_EQ(factory->RecycleObjects().size(), 0u);  // the old object was reused at once
  // The interval restarted too: no bullet until 60 more counted steps.
  w.AddBulletSystem({500});
  w->RunFixedSteps(59);
  EXPECT_TRUE(w.manager->BulletList().empty());
  w->RunFixedSteps(1);
  EXPECT_EQ(w.manager->BulletList().size(), 1u);
}

TEST_F(BattleCharBuffDebuffTest, DurationsEndlessZeroAndCounted) {
  fighter->SetBuff(20);  // activeFrame -1
  w->RunFixedSteps(2000);
  ASSERT_EQ(fighter->BuffDebuffList().size(), 1u);
  EXPECT_EQ(First()->state(), BattleCharBuffDebuff::State::Active);

  auto* other = w.Add<TestFighter>("other");
  other->run_step = false;
  other->SetBuff(30);  // activeFrame 0
  w->RunFixedSteps(1);
  ASSERT_EQ(other->BuffDebuffList().size(), 1u);
  EXPECT_EQ(other->BuffDebuffList().front()->state(), BattleCharBuffDebuff::State::End);
  other->updateBuff();
  EXPECT_TRUE(other->BuffDebuffList().empty());
}

TEST_F(BattleCharBuffDebuffTest, IntervalSixtyOverOneHundredEightyStepsFiresThreeBullets) {
  w.AddBulletSystem({500});
  fighter->SetBuff(40);
  // Every start takes a fresh id, so a new id in the live list is a new bullet.
  std::set<std::int64_t> seen;
  std::vector<int> fired_at;
  for (int step = 0; step < 240; ++step) {
    w->RunFixedSteps(1);
    for (const auto& ref : w.manager->BulletList())
      if (seen.insert(ref->uniqueID).second) fired_at.push_back(step);
  }
  EXPECT_EQ(fired_at, (std::vector<int>{59, 119, 179}));
  EXPECT_TRUE(fighter->BuffDebuffList().empty());
}

TEST_F(BattleCharBuffDebuffTest, DurationStandsStillWhileTheFighterOrBattleIsNotActive) {
  fighter->SetBuff(40);
  fighter->active = false;
  w->RunFixedSteps(10);
  EXPECT_EQ(First()->frameCnt, 0);
  fighter->active = true;
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFixedSteps(10);
  EXPECT_EQ(First()->frameCnt, 0);
}

}  // namespace
