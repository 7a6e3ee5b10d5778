#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemies/CommonEnemySabotenChariot.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemySabotenChariot;

namespace {

constexpr int kChariot = 6010;

// A cactus chariot of area 10105 at an attack level, with needle_frames set
// before its first move: the needles of its first step.
struct Ring {
  std::vector<game::CommonBullet*> needles;
  bool sound = false;
};
Ring FirstRing(kind_test::AreaBattle& b, int attack_level, std::vector<int> frames, int lv0 = 8,
               int lv_max = 32) {
  Ring ring;
  b.FamiliarAt(-4, -5);
  auto* e = b.Spawn<CommonEnemySabotenChariot>(kChariot, 2, 4, 5, attack_level, 5);
  if (e == nullptr) return ring;
  e->needle_frames = std::move(frames);
  e->needle_amount_lv0 = lv0;
  e->needle_amount_lv_max = lv_max;
  EXPECT_TRUE(kind_test::UntilControlable(b, e));
  EXPECT_EQ(e->BulletCnt(), 0);
  EXPECT_FALSE(kind_test::Sounded(b, CommonEnemySabotenChariot::kSoundNeedle));
  b.world->RunFixedSteps(1);
  EXPECT_EQ(e->BulletCnt(), 1);
  ring.needles = b.NewBullets(CommonEnemySabotenChariot::kAttackNeedle);
  ring.sound = kind_test::Sounded(b, CommonEnemySabotenChariot::kSoundNeedle);
  return ring;
}

// 8 needles at level 0 up to 32 at level 100 or more, at speed 4, a whole
// number of degrees apart from a random first angle.
TEST(CommonEnemySabotenChariot, ARingHasItsNeedlesByTheAttackLevel) {
  struct Case {
    int level;
    int needles;
  };
  for (const Case& c : {Case{0, 8}, Case{50, 20}, Case{100, 32}, Case{150, 32}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    kind_test::AreaBattle b(10105);
    ASSERT_TRUE(b.Ready());
    const Ring ring = FirstRing(b, c.level, {0, 75});
    ASSERT_EQ(static_cast<int>(ring.needles.size()), c.needles);
    EXPECT_TRUE(ring.sound);
    const float a0 = ring.needles[0]->Degree();
    for (std::size_t j = 0; j < ring.needles.size(); ++j) {
      EXPECT_FLOAT_EQ(ring.needles[j]->Speed(), 4.0f);
      EXPECT_FLOAT_EQ(ring.needles[j]->Degree() - a0,
                      static_cast<float>(360 / c.needles * static_cast<int>(j)));
    }
  }
}

// Two equal entries fire one ring; an empty list fires none; a ring of no
// needles still sounds.
TEST(CommonEnemySabotenChariot, EqualEntriesFireOnceEmptyFramesNeverAndNoNeedlesStillSound) {
  {
    kind_test::AreaBattle b(10105);
    ASSERT_TRUE(b.Ready());
    EXPECT_EQ(FirstRing(b, 0, {0, 0}).needles.size(), 8u);
  }
  {
    kind_test::AreaBattle b(10105);
    ASSERT_TRUE(b.Ready());
    const Ring ring = FirstRing(b, 0, {});
    EXPECT_TRUE(ring.needles.empty());
    EXPECT_FALSE(ring.sound);
    b.world->RunFixedSteps(300);
    EXPECT_TRUE(b.NewBullets(CommonEnemySabotenChariot::kAttackNeedle).empty());
  }
  {
    kind_test::AreaBattle b(10105);
    ASSERT_TRUE(b.Ready());
    const Ring ring = FirstRing(b, 50, {0}, 0, 0);
    EXPECT_TRUE(ring.needles.empty());
    EXPECT_TRUE(ring.sound);
  }
}

}  // namespace
