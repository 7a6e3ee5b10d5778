#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonMultiPartsEnemy.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "tests/support/game/AreaBattle.h"

using EState = game::EnemyObject::EnemyObjectState;
using game::CommonMultiPartsEnemy;

namespace {

constexpr int kSnowQueen = 101123;  // the boss of area 20101: body, cape and two crowns

class CommonMultiPartsEnemyTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemy* Queen(int tx, int ty, int vital = 10, int atk = 10, int def = 10) {
    return b.Spawn<CommonMultiPartsEnemy>(kSnowQueen, tx, ty, vital, atk, def);
  }
  bool UntilControlable(CommonMultiPartsEnemy* e) {
    return b.world->RunUntil([&] { return e->state == EState::CONTROLABLE; }, 60);
  }
  kind_test::AreaBattle b{20101};
};

// The entrance grows it in and hands over; a hit tints all four parts; a
// stun holds the rig on its step and it plays on from there afterwards.
TEST_F(CommonMultiPartsEnemyTest, GrowsInTintsEveryPartAndHoldsItsRigInAStun) {
  ASSERT_TRUE(b.Ready());
  CommonMultiPartsEnemy* e = Queen(0, 3);
  ASSERT_NE(e, nullptr) << "the shipped template carries the multi-part enemy";
  ASSERT_TRUE(UntilControlable(e));
  EXPECT_EQ(e->GetState(), CommonMultiPartsEnemy::State::CONTROLLABLE);
  EXPECT_FLOAT_EQ(e->scale->LocalScale().x, 1.0f);
  game::EnemyMultiPartsAnimeController* rig = e->AnimeController();
  ASSERT_NE(rig, nullptr);
  ASSERT_EQ(rig->GetAllSprites().size(), 4u);
  EXPECT_EQ(rig->GetPlayingAnime(), "Idle");

  const auto* factory = game::EnemyFactory::Instance(*b.world);
  ASSERT_NE(factory->damage_material.shader, factory->default_material.shader);
  e->OnDamage(nullptr);
  for (const auto& part : rig->GetAllSprites())
    EXPECT_EQ(part->material.shader, factory->damage_material.shader);
  b.world->RunFixedSteps(e->damage_fade);
  for (const auto& part : rig->GetAllSprites())
    EXPECT_EQ(part->material.shader, factory->default_material.shader);

  e->Stun();
  const int held = rig->FrameCount();
  b.world->RunFixedSteps(60);
  EXPECT_EQ(rig->FrameCount(), held) << "the rig stands still in the stun";
  ASSERT_TRUE(b.world->RunUntil([&] { return e->state == EState::CONTROLABLE; }, 120));
  const int resumed = rig->FrameCount();
  EXPECT_LE(resumed - held, 1);
  b.world->RunFixedSteps(10);
  EXPECT_EQ(rig->FrameCount(), resumed + 10) << "it plays on from where it stood";
  EXPECT_EQ(b.world.log.Errors(), 0);
}

// No slowing beside another multi-part enemy: both move at movespeed
// squared (movespeed through a speed ratio that is itself movespeed).
TEST_F(CommonMultiPartsEnemyTest, TwoSideBySideKeepFullSpeed) {
  ASSERT_TRUE(b.Ready());
  CommonMultiPartsEnemy* first = Queen(0, 3);
  CommonMultiPartsEnemy* second = Queen(1, 3);
  ASSERT_NE(second, nullptr);
  const float m = first->MstEnemyRow()->movespeed;
  ASSERT_GT(m, 0.0f);
  EXPECT_FLOAT_EQ(first->GetSpeed(), m * m);
  EXPECT_FLOAT_EQ(second->GetSpeed(), m * m);
}

// Item drops go by the vital level (10: the band 0-15), not by the total
// (30); experience and jewels go by the total.
TEST_F(CommonMultiPartsEnemyTest, ItemDropsAreDrawnByTheVitalLevel) {
  ASSERT_TRUE(b.Ready());
  ASSERT_TRUE(game::MasterAccess(*b.world).SetMaster(
      "MstEnemyItemDrop",
      R"([{"id": 1, "mst_id": 1, "enemyMstId": 101123, "lvmin": 0, "lvmax": 15, "dropItemId": 2001, "dropRate": 100.0},
          {"id": 2, "mst_id": 2, "enemyMstId": 101123, "lvmin": 25, "lvmax": 40, "dropItemId": 2002, "dropRate": 100.0}])"));
  CommonMultiPartsEnemy* e = Queen(0, 3, 10, 10, 10);
  ASSERT_TRUE(UntilControlable(e));
  EXPECT_EQ(e->level_total, 30);
  game::BattlePlayerController* player = b.scene->GetCurrentPlayer();
  const int orbs = player->OrbCount(), jewels = player->JewelCount();
  const int percent_exp = e->Area()->exp_percent, percent_jewel = e->Area()->jewel_percent;
  const int exp30 = game::EnemyManager::GetEXP(*b.world, 30, e->MstEnemyRow(), percent_exp);
  const int jewel30 = game::EnemyManager::GetJewel(*b.world, 30, e->MstEnemyRow(), percent_jewel);
  ASSERT_NE(exp30, game::EnemyManager::GetEXP(*b.world, 10, e->MstEnemyRow(), percent_exp));
  e->Dead();
  EXPECT_TRUE(b.world.log.Contains("DropItem(2001)"));
  EXPECT_FALSE(b.world.log.Contains("DropItem(2002)"));
  // Experience and jewels go by the total level, credited when they land.
  EXPECT_TRUE(b.world->RunUntil(
      [&] { return player->OrbCount() - orbs == exp30 && player->JewelCount() - jewels == jewel30; }, 600));
}

// A kill during the entrance stays a kill: the corpse leaves the field
// (this boss by its shake and crown flight; no talk holds the battle).
TEST_F(CommonMultiPartsEnemyTest, AKillDuringTheEntranceStaysDead) {
  ASSERT_TRUE(b.Ready());
  ASSERT_TRUE(game::MasterAccess(*b.world).SetMaster("MstBattleTalkGroup", "[]"));
  CommonMultiPartsEnemy* e = Queen(0, 3);
  b.world->RunFixedSteps(2);
  ASSERT_EQ(e->GetState(), CommonMultiPartsEnemy::State::APPEAR);
  e->Dead();
  engine::Ref<game::EnemyObject> corpse(e);
  b.world->RunFrames(40);  // the entrance's scaling ends meanwhile
  ASSERT_TRUE(corpse);
  EXPECT_EQ(e->state, EState::DEAD);
  b.world->RunFixedSteps(600);
  b.world->RunFrames(1);
  EXPECT_FALSE(corpse) << "it left the field and was removed";
}

}  // namespace
