#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/CodeRowPortal.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/game/AreaBattle.h"

using CircleType = game::BattleMagicCircleFactory::CircleType;

namespace {

constexpr int kZombie = 1070;  // pooled in area 10501 as the shaman's child

// A group built in code enters through a portal of its own: the portal holds
// the built row (keys -1, the area being fought, timing 0, condition None)
// and brings the group's enemies with the caller's levels from the group's
// tile, int(interval × 60) steps apart after the delay.
TEST(CodeRowPortal, OpensAPortalThatBringsTheGroupOverTime) {
  struct Case {
    const char* name;
    game::CodeRow row;
    bool at_tile;  // opened at the row's tile, else at (x, y)
    float x, y;
    CircleType type;
    int delay;
    std::vector<int> steps;  // steps after the opening at which an enemy comes
  } cases[] = {
      {"three at half a second",
       {kZombie, game::BossType::None, 7, 8, 9, 3, 0.5f, 1, -2, 0},
       true,
       50,
       -100,
       CircleType::Normal,
       0,
       {0, 30, 60}},
      {"52.5 steps between two come 52 apart",
       {kZombie, game::BossType::NoWarning, 2, 3, 4, 2, 0.875f, 0, 1, 5},
       false,
       25,
       75,
       CircleType::None,
       10,
       {10, 62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kind_test::AreaBattle b(10501);
    ASSERT_TRUE(b.Ready());
    auto* registry = game::BattleEnemyManager::Instance(*b.world);
    const std::size_t before = registry->EnemyList().size();
    game::BattleMagicCircle* portal =
        c.at_tile ? game::OpenCodeRowPortal(*b.world, c.type, c.delay, c.row)
                  : game::OpenCodeRowPortal(*b.world, c.x, c.y, c.type, c.delay, c.row);
    ASSERT_NE(portal, nullptr);
    const game::MstBattleEnemyTable& t = portal->Table();
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.mst_id, -1);
    EXPECT_EQ(t.area_id, 10501);
    EXPECT_EQ(t.timing, 0.0f);
    EXPECT_EQ(t.enemy_id, c.row.enemy_id);
    EXPECT_EQ(t.bosstype, c.row.bosstype);
    EXPECT_EQ(t.create_length, c.row.create_length);
    EXPECT_EQ(t.interval, c.row.interval);
    EXPECT_EQ(t.pos_x, c.row.pos_x);
    EXPECT_EQ(t.pos_y, c.row.pos_y);
    EXPECT_EQ(t.bgm, c.row.bgm);
    EXPECT_EQ(t.condition, game::BattleEnemyCreateCondition::None);
    EXPECT_EQ(portal->circle_type, c.type);
    EXPECT_EQ(portal->object().LocalPosition().x, c.x);
    EXPECT_EQ(portal->object().LocalPosition().y, c.y);

    std::vector<int> came;
    for (int step = 0; step < 200; ++step) {
      const std::size_t n = registry->EnemyList().size();
      b.world->RunFixedSteps(1);
      for (std::size_t i = n; i < registry->EnemyList().size(); ++i) {
        const game::EnemyObject* e = registry->EnemyList()[i].Get();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->mst_id, kZombie);
        EXPECT_EQ(e->tileX, c.row.pos_x);
        EXPECT_EQ(e->tileY, c.row.pos_y);
        EXPECT_EQ(e->level_vital, c.row.lv_vital);
        EXPECT_EQ(e->level_attack, c.row.lv_atk);
        EXPECT_EQ(e->level_defense, c.row.lv_def);
        came.push_back(step);
      }
    }
    EXPECT_EQ(came, c.steps);
    EXPECT_EQ(registry->EnemyList().size(), before + c.steps.size());
    EXPECT_EQ(b.world.log.Errors(), 0);
  }
}

}  // namespace
