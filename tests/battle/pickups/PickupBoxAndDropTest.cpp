#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/pickups/PickupFactoryTestSupport.h"

using nlohmann::json;
using pickup_factory_test::kBox1;
using pickup_factory_test::kBox2;
using pickup_factory_test::kBox3;
using pickup_factory_test::kJewel1;
using pickup_factory_test::kJewel10;
using pickup_factory_test::kOrb1;
using pickup_factory_test::PickupWorld;

namespace {

TEST(BattleTreasureBoxFactory, RankFollowsRarityWithItsSound) {
  struct Case {
    int item;
    int rank;   // 0: nothing created
    int sound;  // 0: none
  };
  const std::vector<Case> cases = {{2004, 3, 1063}, {2003, 2, 1062}, {2001, 1, 1061},
                                   {2002, 1, 1061}, {2005, 1, 1061}, {9999, 0, 0}};
  for (const Case& c : cases) {
    PickupWorld pw;
    pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2, kBox3}, 3);
    auto* factory = game::BattleTreasureBoxFactory::Instance(*pw.w);
    game::BattleTreasureBoxObject* box = factory->Create({0, 0, 0}, c.item);
    EXPECT_EQ(pw.se->SEQueue(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{}) << c.item;
    if (c.rank == 0) {
      EXPECT_EQ(box, nullptr) << c.item;
      EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no MstItem row 9999"));
      continue;
    }
    ASSERT_NE(box, nullptr) << c.item;
    EXPECT_EQ(box->rank, c.rank) << c.item;
    EXPECT_EQ(box->item_mst_id, c.item);
    // Counter i + 1 stands at (10 i, 400).
    EXPECT_FLOAT_EQ(box->dest_pos.x, 10.0f * static_cast<float>(c.rank - 1)) << c.item;
    EXPECT_FLOAT_EQ(box->dest_pos.y, 400.0f);
    EXPECT_EQ((pw.ActiveKeys<game::BattleTreasureBoxManager, game::BattleTreasureBoxObject>()),
              std::vector<int>{c.rank});
  }
}

TEST(BattleTreasureBoxFactory, ARankWithoutACounterPlaysItsSoundAndCreatesNothing) {
  PickupWorld pw;
  pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2, kBox3}, 2);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w)->Create({0, 0, 0}, 2004), nullptr);
  EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{1063});
  EXPECT_TRUE((pw.ActiveKeys<game::BattleTreasureBoxManager, game::BattleTreasureBoxObject>()).empty());
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no 'targets' entry for rank 3"));
}

TEST(BattleTreasureBoxFactory, ARankWithoutATemplatePlaysItsSoundAndCreatesNothing) {
  PickupWorld pw;
  pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2}, 3);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w)->Create({0, 0, 0}, 2004), nullptr);
  EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{1063});
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no BattleTreasureBoxObject template of 3"));
}

TEST(BattleJewelFactory, AJewelHoversOnTheShiftedRing) {
  PickupWorld pw;
  pw.MakeFactory("BattleJewelFactory", {kJewel1});
  auto* factory = game::BattleJewelFactory::Instance(*pw.w);
  for (int i = 0; i < 20; ++i) {
    game::BattleJewelObject* jewel = factory->CreateCore({0, 0, 0}, 1);
    ASSERT_NE(jewel, nullptr);
    jewel->appear_distance = 40;
    jewel->appear_distance_random = 10;
    jewel->Init({0, 0, 0}, {0, 400, 0});
    // Within 40 of (e, e) for some e in 0..10.
    const float e = (jewel->wait_pos.x + jewel->wait_pos.y) / 2;
    const float dx = jewel->wait_pos.x - e, dy = jewel->wait_pos.y - e;
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 40.01f);
    EXPECT_GE(jewel->tilt, -45.0f);
    EXPECT_LE(jewel->tilt, 44.0f);
    EXPECT_GE(jewel->wait_random_frame, 0);
    EXPECT_LT(jewel->wait_random_frame, jewel->random_frame);
  }
}

TEST(BattlePickupFactory, TheServiceClearsWhenTheFactoryIsDestroyed) {
  PickupWorld pw;
  engine::SceneObject* orbs = pw.MakeFactory("BattleExpOrbFactory", {kOrb1});
  engine::SceneObject* jewels = pw.MakeFactory("BattleJewelFactory", {kJewel1});
  engine::SceneObject* boxes = pw.MakeFactory("BattleTreasureBoxFactory", {kBox1}, 1);
  ASSERT_NE(game::BattleExpOrbFactory::Instance(*pw.w), nullptr);
  for (engine::SceneObject* o : {orbs, jewels, boxes}) pw.w->Destroy(o);
  pw.w->RunFrames(1);
  EXPECT_EQ(game::BattleExpOrbFactory::Instance(*pw.w), nullptr);
  EXPECT_EQ(game::BattleJewelFactory::Instance(*pw.w), nullptr);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w), nullptr);
}

TEST(BulletObject, DeadDropsItsDestructJewelWhereItIs) {
  PickupWorld pw;
  pw.w.SetTable("MstAttack", json::array({battle_test::AttackRow(7, {{"destructJewel", 12}})}));
  pw.w.AddBulletSystem({7});
  pw.MakeFactory("BattleJewelFactory", {kJewel10, kJewel1});
  game::BulletObject* bullet = pw.w.factory->Create(7, 30, -20, 5, nullptr, nullptr, 0);
  ASSERT_NE(bullet, nullptr);
  bullet->Dead();
  EXPECT_EQ(bullet->state, game::BulletObject::BulletObjectState::END);
  EXPECT_EQ((pw.ActiveKeys<game::BattleJewelManager, game::BattleJewelObject>()),
            (std::vector<int>{10, 1, 1}));
  for (const auto& r : game::BattleJewelManager::Instance(*pw.w)->ActiveObjects()) {
    const auto* jewel = static_cast<const game::BattleJewelObject*>(r.Get());
    EXPECT_FLOAT_EQ(jewel->start_pos.x, 30.0f);
    EXPECT_FLOAT_EQ(jewel->start_pos.y, -20.0f) << "the ground point, without the height";
  }
}

}  // namespace
