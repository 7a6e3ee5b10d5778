#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/bullets/BulletManagerTestSupport.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using bullet_manager_test::BulletManagerTest;
using bullet_manager_test::FixedAttack;
using game::BulletObject;
using game::CommonBullet;
using game::EnemyObject;
using State = game::BulletObject::BulletObjectState;
using nlohmann::json;

namespace {

// A fighter at (x, y) with one circle per (offset, radius) pair.
TestFighter* AddTarget(BattleWorld& w, float x, float y,
                       std::vector<std::pair<engine::Vec3, float>> circles = {{{}, 10.0f}}) {
  auto* t = w.Add<TestFighter>("target");
  t->x = x;
  t->y = y;
  for (const auto& [offset, radius] : circles) {
    engine::SceneObject* marker = w->CreateObject("marker", &t->object());
    marker->SetLocalPosition(offset);
    t->collision_objects.emplace_back(marker);
    t->collision_radius.push_back(radius);
  }
  return t;
}

TEST_F(BulletManagerTest, DiamondReachDecidesTheTouch) {
  struct Case {
    float bx, by;  // the bullet (row radius 10); the target stands at (0, 0)
    std::vector<std::pair<engine::Vec3, float>> circles;
    int hits;  // in the bullet's first live pass
  };
  const std::vector<std::pair<engine::Vec3, float>> one = {{{}, 10.0f}};
  const Case cases[] = {
      {20, 0, one, 1},                    // |dx| + |dy| = 20 = 10 + 10: touches
      {10, -10, one, 1},                  // a corner of the diamond
      {-7, 13, one, 1},                   // either sign
      {20.5f, 0, one, 0},                 // just beyond
      {11, 10, one, 0},                   // inside the square, outside the diamond
      {0, 0, {{{}, -30.0f}}, 1},          // the reach is |10 + r|
      {40, 0, {{{30, 0, 0}, 10.0f}}, 1},  // the marker's offset moves the circle
      {0, 0, {{{30, 0, 0}, 10.0f}}, 0},
      {0, 0, {{{}, 10.0f}, {{5, 0, 0}, 10.0f}}, 1},          // two circles touch: one hit
      {30, 0, {{{60, 0, 0}, 5.0f}, {{25, 0, 0}, 5.0f}}, 1},  // the second circle alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << ", " << c.by << " against " << c.circles.size() << " circles");
    TestFighter* target = AddTarget(w, 0, 0, c.circles);
    w.enemies = {target};
    BulletObject* b = Create(13, c.bx, c.by);
    w->RunFixedSteps(2);
    EXPECT_EQ(target->hits, c.hits);
    EXPECT_EQ(b->pierceCount, c.hits);
    b->Dispose();
    w->RunFixedSteps(1);
  }
}

TEST_F(BulletManagerTest, AHitThatMovesATargetIsSeenByTheRestOfThePass) {
  struct Move {
    int hit = -1;   // when this target is damaged (-1: never) ...
    int moved = 0;  // ... this one goes to (to_x, 0)
    float to_x = 0;
  };
  struct Case {
    const char* what;
    bool first_is_familiar;
    std::vector<float> xs;  // targets on y = 0, in the pass's order
    int bullets;            // at (0, 0), oldest first
    Move move;
    std::vector<int> hits;  // per target, after the bullets' first live pass
  };
  const Case cases[] = {
      {"no move: every bullet hits", false, {0}, 2, {}, {2}},
      {"the same bullet's next enemy moved into reach", false, {0, 300}, 1, {0, 1, 0}, {1, 1}},
      {"the same bullet's next enemy moved out of reach", false, {0, 5}, 1, {0, 1, 300}, {1, 0}},
      {"the next bullet sees the hit target gone", false, {0}, 2, {0, 0, 300}, {1}},
      {"the next bullet sees a target moved into reach", false, {0, 300}, 2, {0, 1, 0}, {2, 2}},
      {"the enemies see a move made by a hit on the familiar", true, {0, 300}, 1, {0, 1, 0}, {1, 1}},
  };
  w.SetTable("MstAttack", json::array({FixedAttack(13, {{"residualFrame", 5000},
                                                        {"activeFrame", 5000},
                                                        {"targetTsukaima", true},
                                                        {"targetEnemy", true}})}));
  // Each case alone, and with 20 enemies far off behind its targets (enough
  // circles that the pass looks them up by place).
  for (const int far_off : {0, 20})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << far_off << " enemies far off");
      std::vector<TestFighter*> targets;
      for (float x : c.xs) targets.push_back(AddTarget(w, x, 0));
      w.familiars.clear();
      w.enemies.clear();
      for (std::size_t i = 0; i < targets.size(); ++i)
        (i == 0 && c.first_is_familiar ? w.familiars : w.enemies).push_back(targets[i]);
      for (int i = 0; i < far_off; ++i) w.enemies.push_back(AddTarget(w, -300.0f + 30.0f * i, 2000));
      if (c.move.hit >= 0) {
        TestFighter* moved = targets[static_cast<std::size_t>(c.move.moved)];
        const float to_x = c.move.to_x;
        targets[static_cast<std::size_t>(c.move.hit)]->on_damage = [moved, to_x](BulletObject*) {
          moved->x = to_x;
        };
      }
      std::vector<BulletObject*> bullets;
      for (int i = 0; i < c.bullets; ++i) bullets.push_back(Create(13, 0, 0));
      w->RunFixedSteps(2);
      std::vector<int> hits;
      for (TestFighter* t : targets) hits.push_back(t->hits);
      EXPECT_EQ(hits, c.hits);
      for (BulletObject* b : bullets) b->Dispose();
      w->RunFixedSteps(1);
    }
}

TEST_F(BulletManagerTest, BulletListKeepsItsOrderAsBulletsEndAndReturn) {
  BulletObject* b[5];
  for (auto& bullet : b) bullet = Create(13, 0, 0);
  w->RunFixedSteps(1);
  auto live = [&] {
    std::vector<BulletObject*> out;
    for (const auto& ref : w.manager->BulletList()) out.push_back(ref.Get());
    return out;
  };
  b[3]->Dispose();
  b[1]->Dispose();
  w->RunFixedSteps(1);  // both return on their own step
  EXPECT_EQ(live(), (std::vector<BulletObject*>{b[0], b[2], b[4]}));

  BulletObject* again = Create(13, 0, 0);  // the oldest waiting one: b[1] stepped first
  EXPECT_EQ(again, b[1]);
  b[4]->Dispose();
  w->RunFixedSteps(1);
  EXPECT_EQ(live(), (std::vector<BulletObject*>{b[0], b[2], again}));

  // A bullet destroyed with its scene never returns; the pass drops its entry.
  w->DestroyNow(&b[0]->object());
  w->RunFixedSteps(1);
  EXPECT_EQ(live(), (std::vector<BulletObject*>{b[2], again}));
  b[2]->Dispose();
  again->Dispose();
  w->RunFixedSteps(1);
  EXPECT_TRUE(live().empty());
}

// A side of many circles, past the few that are simply tried in order, is
// touched just as trying each circle in order touches it: fighters over the
// field and far out of it on either axis (where floats are coarse), circles
// wide, negative or doubled, bullets all over the field and on the very edge
// of a reach.
TEST_F(BulletManagerTest, ManyCirclesAreTouchedAsTryingEachInOrderWould) {
  std::mt19937 random(5);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  struct Circle {
    float x, y, r;
  };
  std::vector<TestFighter*> targets;
  std::vector<std::vector<Circle>> circles;  // per target, where the pass puts them
  for (int i = 0; i < 40; ++i) {
    float x = uniform(-320, 320);
    float y = uniform(-300, 300);
    if (i % 13 == 5) x += 1.0e6f;
    if (i % 11 == 4) y -= 3.0e5f;
    std::vector<std::pair<engine::Vec3, float>> own = {{{}, uniform(4, 30)}};
    if (i % 3 == 0) own.push_back({{uniform(-40, 40), uniform(-40, 40), 0}, uniform(4, 30)});
    if (i % 17 == 3) own[0].second = -uniform(20, 60);  // reaches |10 + r|
    if (i == 7) own[0].second = 150;                    // one wide circle
    targets.push_back(AddTarget(w, x, y, own));
    circles.emplace_back();
    for (const auto& [offset, r] : own) circles.back().push_back({x + offset.x, y + offset.y, r});
  }
  w.enemies.assign(targets.begin(), targets.end());
  std::vector<std::pair<float, float>> spots;
  for (int i = 0; i < 400; ++i) spots.emplace_back(uniform(-340, 340), uniform(-320, 320));
  for (const auto& own : circles)  // on the right tip of each diamond, and just past it
    for (const Circle& c : own) {
      const float reach = std::fabs(10 + c.r);
      spots.emplace_back(c.x + reach, c.y);
      spots.emplace_back(std::nextafter(c.x + reach, 1.0e9f), c.y);
      spots.emplace_back(c.x - reach * 0.5f, c.y + reach * 0.5f);
    }
  std::vector<BulletObject*> bullets;
  for (const auto& [x, y] : spots) bullets.push_back(Create(13, x, y));
  const std::uint64_t tests_before = game::BulletManager::Instance(*w)->PairTests();
  w->RunFixedSteps(2);
  std::vector<int> expected(targets.size(), 0), hits;
  int touches = 0;
  for (const auto& [x, y] : spots)
    for (std::size_t t = 0; t < targets.size(); ++t)
      for (const Circle& c : circles[t])
        if (game::BulletHitShape::DiamondTouches(x, y, 10, c.x, c.y, c.r)) {
          ++expected[t];
          ++touches;
          break;
        }
  for (TestFighter* t : targets) hits.push_back(t->hits);
  EXPECT_EQ(hits, expected);
  EXPECT_GT(touches, 200) << "the field is touched often enough to tell";
  const std::uint64_t all_pairs = spots.size() * (40 + 14);  // every bullet against every circle
  // The wide circle widens every bullet's window to half the field.
  EXPECT_LT(game::BulletManager::Instance(*w)->PairTests() - tests_before, all_pairs * 3 / 4)
      << "a bullet is tried against the circles near it only";
  for (BulletObject* b : bullets) b->Dispose();
  w->RunFixedSteps(1);
}

}  // namespace
