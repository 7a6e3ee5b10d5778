#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "tests/enemies/EnemyGaugeTestWorld.h"

using game::BattleEnemyName;
using game::EnemyObject;
using gauge_test::GaugeWorld;
using LState = game::BattleEnemyName::State;

namespace {

// The shipped label runs 3 s (a 2.5 s hold and a 0.5 s fade).
constexpr int kLabelFrames = 190;

TEST(BattleEnemyName, AnOrdinaryEnemyGetsItsNameAndLevelAtItsEntryPoint) {
  GaugeWorld w;
  w.Enemy(1010, 2, 3, 10);
  ASSERT_EQ(w.names->ActiveList().size(), 1u);
  BattleEnemyName* label = w.names->ActiveList()[0].Get();
  EXPECT_EQ(label->state(), LState::Active);
  EXPECT_EQ(label->name->text, "Goblin Lv.30");
  EXPECT_EQ(label->name->color.a, 1.0f);
  EXPECT_EQ(label->object().parent(), w.NameRoot());
  EXPECT_EQ(label->object().LocalPosition().x, 100.0f);
  EXPECT_EQ(label->object().LocalPosition().y, 150.0f);
  EXPECT_EQ(w.w.log.Errors(), 0) << w.Errors();
}

// Three equal enemies a second apart on one tile share one label while it
// runs; a new level, id or tile gets its own.
TEST(BattleEnemyName, EqualEnemiesOnATileShareOneRunningLabel) {
  GaugeWorld w;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) w->RunFrames(60);
    w.Enemy(1010, 1, 1, 10);
  }
  EXPECT_EQ(w.names->ActiveList().size(), 1u);

  struct Case {
    int mst_id, tile_x, lv;
  };
  const Case others[] = {{1010, 1, 11}, {1020, 1, 10}, {1010, 2, 10}};
  std::size_t labels = 1;
  for (const Case& c : others) {
    w.Enemy(c.mst_id, c.tile_x, 1, c.lv);
    EXPECT_EQ(w.names->ActiveList().size(), ++labels) << c.mst_id << " at " << c.tile_x << " lv " << c.lv;
  }
}

TEST(BattleEnemyName, AnEndedLabelIsRecycledAndAnEqualEnemyThenGetsOneAgain) {
  GaugeWorld w;
  w.Enemy(1010, 1, 1, 10);
  BattleEnemyName* label = w.names->ActiveList()[0].Get();
  w->RunFrames(kLabelFrames);
  EXPECT_EQ(label->state(), LState::End);
  EXPECT_FALSE(label->object().activeSelf());
  EXPECT_TRUE(w.names->ActiveList().empty());
  ASSERT_EQ(w.names->RecycleObjects().size(), 1u);

  w.Enemy(1010, 1, 1, 10);
  ASSERT_EQ(w.names->ActiveList().size(), 1u);
  EXPECT_EQ(w.names->ActiveList()[0].Get(), label);
  EXPECT_EQ(label->state(), LState::Active);
  // The animation plays again from its beginning.
  EXPECT_EQ(label->name->color.a, 1.0f);
  w->RunFrames(kLabelFrames);
  EXPECT_EQ(label->state(), LState::End);
}

TEST(BattleEnemyName, ABossGetsNoLabel) {
  GaugeWorld w;
  w.Boss();
  EXPECT_TRUE(w.names->ActiveList().empty());
}

}  // namespace
