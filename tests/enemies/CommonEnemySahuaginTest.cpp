#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/SpearBullet.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/CommonEnemySahuagin.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemySahuagin;
using Throw = game::CommonEnemyThrower::ThrowState;
using Tile = game::BattleMapController::TileType;
using Dir = game::EnemyDirection;

namespace {

constexpr int kSahuagin = 7030;

// The sahuagins of area 10103's two timed rows: one on the ground at
// (-2, 4), one in the pond at (3, 0).
class CommonEnemySahuaginTest : public ::testing::Test {
 protected:
  CommonEnemySahuagin* Sahuagin(int tx, int ty) {
    if (!b.Ready()) return nullptr;
    b.FamiliarAt(-4, -5);
    auto* e = b.Spawn<CommonEnemySahuagin>(kSahuagin, tx, ty, 3);
    if (e == nullptr || !kind_test::UntilControlable(b, e)) return nullptr;
    return e;
  }
  Tile TileOf(int tx, int ty) {
    return game::BattleMapController::Instance(*b.world)->GetCollisionCenter(tx, ty);
  }
  kind_test::AreaBattle b{10103};
};

// Made on Ground it walks the ground for good with its land clips (8 at its
// first step), lifted by its ground offset; made in water it swims the pond.
TEST_F(CommonEnemySahuaginTest, LandOrWaterByItsTileForItsWholeLife) {
  struct Case {
    int tx, ty;
    bool land;
    Tile tile;
  };
  for (const Case& c : {Case{-2, 4, true, Tile::Ground}, Case{3, 0, false, Tile::Water}}) {
    SCOPED_TRACE(c.land ? "land" : "water");
    ASSERT_TRUE(b.Ready());
    ASSERT_EQ(TileOf(c.tx, c.ty), c.tile);
    auto* e = b.Spawn<CommonEnemySahuagin>(kSahuagin, c.tx, c.ty, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsLand(), c.land);
    EXPECT_EQ(e->adjust_position.Get()->LocalPosition().y,
              c.land ? e->ground_adjust_pos : e->water_adjust_pos);
    ASSERT_TRUE(b.world->RunUntil([&] { return e->GetState() != game::CommonEnemy::State::INIT; }, 10));
    if (c.land) EXPECT_EQ(kind_test::OtherClip(e), CommonEnemySahuagin::kClipLandFront);
    EXPECT_EQ(e->GetPassType(), c.land ? game::PassType::Walk : game::PassType::Swim);
    int tiles = 0;
    for (int i = 0; i < 900; ++i) {
      const int tx = e->tileX, ty = e->tileY;
      b.world->RunFixedSteps(1);
      if (tx == e->tileX && ty == e->tileY) continue;
      ++tiles;
      EXPECT_EQ(TileOf(e->tileX, e->tileY), c.tile) << e->tileX << ", " << e->tileY;
      if (c.land && e->GetThrowState() == Throw::None && e->Dir() != Dir::NONE)
        EXPECT_GE(kind_test::OtherClip(e), 8);
    }
    EXPECT_GT(tiles, 3);
    e->Vanish();
    b.world->RunFixedSteps(2);
  }
}

// Its spear, made a step after the throw, arcs in the throw's direction to
// where the familiar stands then.
TEST_F(CommonEnemySahuaginTest, ItsSpearArcsToWhereTheFamiliarStands) {
  CommonEnemySahuagin* e = Sahuagin(-2, 4);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 3000 && e->GetThrowState() != Throw::Throw; ++i) b.world->RunFixedSteps(1);
  ASSERT_EQ(e->GetThrowState(), Throw::Throw);
  const Dir dir = e->GetDirectionToTsukaima();
  EXPECT_GE(kind_test::OtherClip(e), 8) << "the land throw";
  b.NewBullets(CommonEnemySahuagin::kAttackSpear);
  b.world->RunFixedSteps(1);
  const auto spears = b.NewBullets(CommonEnemySahuagin::kAttackSpear);
  ASSERT_EQ(spears.size(), 1u);
  auto* spear = dynamic_cast<game::SpearBullet*>(spears[0]);
  ASSERT_NE(spear, nullptr);
  EXPECT_EQ(spear->Direction(), dir);
  const engine::Vec3 to = b.familiar->GetPosition();
  EXPECT_FLOAT_EQ(spear->Destination().x, to.x);
  EXPECT_FLOAT_EQ(spear->Destination().y, to.y);
}

// A missile under the spear's id that is no spear gets nothing set; the
// sahuagin says so once.
TEST_F(CommonEnemySahuaginTest, AMissileThatIsNoSpearIsLeftAsItIs) {
  CommonEnemySahuagin* e = Sahuagin(-2, 4);
  ASSERT_NE(e, nullptr);
  auto* factory = game::BulletFactory::Instance(*b.world);
  for (int k = 0; k < 2; ++k) {
    game::BulletObject* bone = factory->Create(105031, 0, 0, 0, e, nullptr, 0);
    ASSERT_NE(bone, nullptr);
    bone->object().SetActive(false);
    bone->mst_id = CommonEnemySahuagin::kAttackSpear;
    factory->Recycle(bone);
  }
  for (int throws = 0; throws < 2; ++throws) {
    b.FamiliarAt(e->tileX > 0 ? -5 : 5, e->tileY > 0 ? -6 : 6);  // away, so the throw is not dropped
    for (int i = 0; i < 3000 && e->GetThrowState() != Throw::Throw; ++i) b.world->RunFixedSteps(1);
    ASSERT_EQ(e->GetThrowState(), Throw::Throw);
    b.world->RunFixedSteps(1);
    const auto made = b.NewBullets(CommonEnemySahuagin::kAttackSpear);
    ASSERT_FALSE(made.empty());
    for (game::CommonBullet* m : made) {
      EXPECT_EQ(dynamic_cast<game::SpearBullet*>(m), nullptr);
      EXPECT_EQ(m->Degree(), 0.0f);
    }
    for (int i = 0; i < 3000 && e->GetThrowState() != Throw::None; ++i) b.world->RunFixedSteps(1);
  }
  EXPECT_EQ(kind_test::LogLines(b, "is no SpearBullet"), 1);
}

}  // namespace
