#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyEnding.h"
#include "game/enemies/EnemyFactory.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyEnding;
using Ending = game::BattleMapCustomController00002001;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kWalker = 990010;

// A credit walker of the ending battle made as the n-th of its row.
CommonEnemyEnding* Walker(kind_test::AreaBattle& b, int tile_x, int index) {
  game::MstBattleEnemyTable row;
  row.enemy_id = kWalker;
  row.pos_x = tile_x;
  row.pos_y = 5;
  game::EnemyObject* source = b.table->GetPoolEnemy(kWalker);
  EXPECT_NE(source, nullptr);
  if (source == nullptr) return nullptr;
  return dynamic_cast<CommonEnemyEnding*>(game::EnemyFactory::Instance(*b.world)->Create(row, source, index));
}

// Walkers march left one tile at a time and never hunt; one at or left of
// limit_left leaves at its first move start, reported to the credits script
// as walked off under its index in its row; a defeated one is reported as
// defeated under its own index, so two of one id are told apart.
TEST(CommonEnemyEnding, WalkersReportTheirLeavingAndTheirDefeatWithTheirIndex) {
  kind_test::AreaBattle b(2001);
  ASSERT_TRUE(b.Ready());
  Ending* script = Ending::Find<Ending>(*b.world);
  ASSERT_NE(script, nullptr);
  const std::vector<int> finished = script->EnemyFinishCount();
  ASSERT_FALSE(finished.empty());
  CommonEnemyEnding* leaving = Walker(b, -6, 3);
  CommonEnemyEnding* marching = Walker(b, 4, 4);
  CommonEnemyEnding* beaten = Walker(b, 0, 5);  // out of reach of a slash at the marcher
  ASSERT_NE(leaving, nullptr);
  ASSERT_NE(marching, nullptr);
  ASSERT_NE(beaten, nullptr);
  engine::Ref<CommonEnemyEnding> left(leaving);
  EXPECT_EQ(marching->CreatedIndex(), 4);
  ASSERT_TRUE(b.world->RunUntil([&] { return !left || leaving->state == EState::END; }, 120));
  EXPECT_EQ(script->EnemyFinishCount()[0], finished[0] + 1);
  EXPECT_FALSE(script->DefeatStates(0)[3]) << "walked off, not defeated";
  // Beaten: reported once as defeated, under index 5 and not 4.
  beaten->HP = 1;
  const engine::Vec3 p = beaten->GetDamagePosition() + beaten->collision_objects[0]->LocalPosition();
  game::BulletFactory::Instance(*b.world)->Create(1000, p.x, p.y, 0, b.familiar, nullptr, 0);
  ASSERT_TRUE(b.world->RunUntil([&] { return beaten->state == EState::DEAD; }, 20));
  EXPECT_TRUE(script->DefeatStates(0)[5]);
  EXPECT_FALSE(script->DefeatStates(0)[4]);
  EXPECT_EQ(script->EnemyFinishCount()[0], finished[0] + 2);
  // The marcher goes left only and never lunges.
  const int from = marching->tileX;
  for (int i = 0; i < 300; ++i) {
    b.world->RunFixedSteps(1);
    EXPECT_NE(marching->GetState(), game::CommonEnemy::State::ATTACK);
    EXPECT_EQ(marching->tileY, 5);
  }
  EXPECT_LT(marching->tileX, from);
  EXPECT_EQ(marching->Dir(), game::CommonEnemy::Direction::LEFT);
  // Its corpse waits, registered, off the field while the credits run.
  b.world->RunFixedSteps(600);
  EXPECT_EQ(beaten->state, EState::DEAD);
  EXPECT_TRUE(beaten->IsEnemyOutOfCanvas());
  // Meanwhile the marcher walked off: each of the three reported once.
  EXPECT_EQ(script->EnemyFinishCount()[0], finished[0] + 3);
  EXPECT_FALSE(script->DefeatStates(0)[4]);
}

// On a map without the credits script the walkers march and leave without a
// report, and a defeated one's corpse stays registered off the field for
// the rest of the battle.
TEST(CommonEnemyEnding, WithoutTheCreditsScriptTheCorpsesStay) {
  kind_test::AreaBattle b(2001);
  ASSERT_TRUE(b.Ready());
  Ending* script = Ending::Find<Ending>(*b.world);
  ASSERT_NE(script, nullptr);
  b.world->Destroy(script);
  b.world->RunFrames(1);
  ASSERT_EQ(Ending::Find<Ending>(*b.world), nullptr);
  CommonEnemyEnding* leaving = Walker(b, -6, 0);
  CommonEnemyEnding* beaten = Walker(b, 0, 1);
  ASSERT_NE(leaving, nullptr);
  ASSERT_NE(beaten, nullptr);
  engine::Ref<CommonEnemyEnding> left(leaving);
  ASSERT_TRUE(b.world->RunUntil([&] { return !left || leaving->state == EState::END; }, 120));
  beaten->HP = 1;
  const engine::Vec3 p = beaten->GetDamagePosition() + beaten->collision_objects[0]->LocalPosition();
  game::BulletFactory::Instance(*b.world)->Create(1000, p.x, p.y, 0, b.familiar, nullptr, 0);
  ASSERT_TRUE(b.world->RunUntil([&] { return beaten->state == EState::DEAD; }, 20));
  b.world->RunFixedSteps(1200);
  EXPECT_EQ(beaten->state, EState::DEAD);
  EXPECT_TRUE(beaten->IsEnemyOutOfCanvas());
  bool registered = false;
  for (const auto& ref : game::BattleEnemyManager::Instance(*b.world)->EnemyList())
    registered = registered || ref.Get() == beaten;
  EXPECT_TRUE(registered);
  for (const auto& e : b.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
