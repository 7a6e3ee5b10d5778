#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/battle/bullets/CommonBullet.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using game::BulletObject;
using game::CommonBullet;
using game::EnemyObject;
using State = game::BulletObject::BulletObjectState;
using nlohmann::json;

namespace {

// A fixed 100 damage: no author, attack and defence ignored, no spread.
json FixedAttack(int id, json extra = json::object()) {
  json row =
      AttackRow(id, {{"phatk", 100}, {"ignorephatk", true}, {"ignorephdef", true}, {"hitInterval", 30}});
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

class BulletManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable(
        "MstAttack",
        json::array({FixedAttack(10, {{"pierce", 1}}), FixedAttack(11, {{"radius", 0.0}}),
                     FixedAttack(12, {{"decayPerHit", 0.25}}),
                     FixedAttack(13, {{"residualFrame", 5000}, {"activeFrame", 5000}}),
                     FixedAttack(14, {{"attacktype", 2}, {"targetTsukaima", true}, {"targetEnemy", false}}),
                     FixedAttack(15, {{"targetTsukaima", true}, {"targetEnemy", false}}),
                     FixedAttack(16, {{"attacktype", 4}, {"pierce", 1}})}));
    w.AddBulletSystem({10, 11, 12, 13, 14, 15, 16});
    w.SetTable("MstEnemy", json::array({{{"mst_id", 1}}}));
  }

  EnemyObject* AddEnemy(float x, float y) {
    auto* e = w.Add<EnemyObject>("enemy");
    e->mst_id = 1;
    e->Init(game::MstBattleEnemyTable{}, 0, nullptr);  // a live enemy: its step ages the hit log
    e->state = EnemyObject::EnemyObjectState::CONTROLABLE;
    // The enemy's hit point lies kBodyOffset above its ground point: the
    // ground goes below (x, y) so that its circle is centred there.
    e->x = x;
    e->y = y - EnemyObject::kBodyOffset;
    e->HP = e->HPMax = 1000;
    e->collision_objects.emplace_back(w->CreateObject("marker", &e->object()));
    e->collision_radius.push_back(10);
    w.enemies.push_back(e);
    return e;
  }
  BulletObject* Create(int id, float x, float y, std::int64_t forced_id = 0) {
    return w.factory->Create(id, x, y, 0, nullptr, nullptr, forced_id);
  }

  BattleWorld w;
};

TEST_F(BulletManagerTest, PierceOneOverThreeOverlappingEnemiesHitsAllThenEnds) {
  EnemyObject* enemies[] = {AddEnemy(0, 0), AddEnemy(5, 0), AddEnemy(-5, 0)};
  BulletObject* b = Create(10, 0, 0);
  const auto id = b->uniqueID;
  w->RunFixedSteps(1);  // APPEAR -> CONTROLABLE: no hit yet
  EXPECT_EQ(enemies[0]->HP, 1000);
  w->RunFixedSteps(1);
  for (EnemyObject* e : enemies) {
    EXPECT_EQ(e->HP, 900);
    EXPECT_TRUE(e->IsAlreadyHit(id));
  }
  EXPECT_EQ(b->state, State::NONE);  // ended in the pass, returned by its own step
  EXPECT_TRUE(w.manager->BulletList().empty());
  EXPECT_EQ(w.factory->RecycleCount(), 1u);
}

TEST_F(BulletManagerTest, RadiusZeroNeverHits) {
  EnemyObject* e = AddEnemy(0, 0);
  Create(11, 0, 0);
  w->RunFixedSteps(20);
  EXPECT_EQ(e->HP, 1000);
}

TEST_F(BulletManagerTest, HitsOnlyWithinTheActiveFrames) {
  struct Case {
    int active_frame;
    int hits;  // over 30 steps against a target that never blocks a repeat
  };
  // The first pass that sees the bullet live has _FrameCnt 0, so activeFrame
  // 10 hits 11 times, 0 once and a negative value never.
  for (Case c : {Case{10, 11}, Case{0, 1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.active_frame);
    w.SetTable("MstAttack",
               json::array({FixedAttack(13, {{"residualFrame", 5000}, {"activeFrame", c.active_frame}})}));
    auto* target = w.Add<TestFighter>("target");
    target->collision_objects.emplace_back(w->CreateObject("marker", &target->object()));
    target->collision_radius.push_back(10);
    w.enemies = {target};
    BulletObject* b = Create(13, 0, 0);
    w->RunFixedSteps(30);
    EXPECT_EQ(target->hits, c.hits);
    b->Dispose();
    w->RunFixedSteps(1);
  }
}

TEST_F(BulletManagerTest, ArrowRecoveryTouchingAnEnemyPiercesWithoutEffect) {
  EnemyObject* e = AddEnemy(0, 0);
  e->HP = 500;
  BulletObject* b = Create(16, 0, 0);
  const auto id = b->uniqueID;
  w->RunFixedSteps(2);
  EXPECT_EQ(e->HP, 500);
  EXPECT_FALSE(e->IsAlreadyHit(id));  // nothing logged it
  EXPECT_EQ(b->pierceCount, 1);
  EXPECT_EQ(b->state, State::NONE);  // pierce 1 reached: ended and returned
}

TEST_F(BulletManagerTest, ReusedBulletStartsLikeAFreshClone) {
  AddEnemy(0, 0);
  BulletObject* b = Create(12, 0, 0);
  w->RunFixedSteps(2);
  EXPECT_EQ(b->pierceCount, 1);
  EXPECT_FLOAT_EQ(b->damage_ratio, 0.75f);
  const auto first_id = b->uniqueID;
  b->Dispose();
  w->RunFixedSteps(1);
  ASSERT_EQ(b->state, State::NONE);
  EXPECT_FALSE(b->object().activeSelf());

  BulletObject* again = Create(12, 30, 40);
  EXPECT_EQ(again, b);
  EXPECT_TRUE(again->object().activeSelf());
  EXPECT_EQ(again->state, State::APPEAR);
  EXPECT_EQ(again->pierceCount, 0);
  EXPECT_FLOAT_EQ(again->damage_ratio, 1.0f);
  EXPECT_NE(again->uniqueID, first_id);
  EXPECT_FLOAT_EQ(again->x, 30);
  EXPECT_EQ(w.factory->RecycleCount(), 0u);
}

TEST_F(BulletManagerTest, BulletLeavingTheFieldEnds) {
  struct Case {
    float start_x;
    int steps_to_end;  // fixed steps until the bullet is END
  };
  // From 999.9 it passes 1000 on its first moving step and ends on the next;
  // from 1000 it ends on its first moving step.
  for (Case c : {Case{999.9f, 3}, Case{1000.0f, 2}}) {
    SCOPED_TRACE(c.start_x);
    auto* b = static_cast<CommonBullet*>(Create(13, c.start_x, 0));
    b->SetFirstSpeed(1.0f);
    w->RunFixedSteps(c.steps_to_end - 1);
    EXPECT_NE(b->state, State::END);
    w->RunFixedSteps(1);
    EXPECT_EQ(b->state, State::END);
    w->RunFixedSteps(1);
    EXPECT_EQ(b->state, State::NONE);
  }
}

TEST_F(BulletManagerTest, SharedForcedIdBlocksTheSecondSwordBulletUntilTheIntervalEnds) {
  EnemyObject* e = AddEnemy(0, 0);
  Create(13, 0, 0, -7);
  Create(13, 0, 0, -7);
  w->RunFixedSteps(2);
  EXPECT_EQ(e->HP, 900);  // one hit for both bullets
  w->RunFixedSteps(29);
  EXPECT_EQ(e->HP, 900);
  w->RunFixedSteps(1);  // 30 steps after the hit the log has let the id go
  EXPECT_EQ(e->HP, 800);
}

TEST_F(BulletManagerTest, HealWithoutTargetSelfNeverHealsItsAuthor) {
  for (bool target_self : {false, true}) {
    json row = FixedAttack(
        14,
        {{"attacktype", 2}, {"targetTsukaima", true}, {"targetEnemy", false}, {"targetSelf", target_self}});
    w.SetTable("MstAttack", json::array({row}));
    auto* familiar = w.Add<TestFighter>("familiar");
    familiar->x = target_self ? 500.0f : 0.0f;  // out of reach of the other case's bullet
    w.familiars = {familiar};
    w.factory->Create(14, familiar->x, 0, 0, familiar, nullptr, 0);
    w->RunFixedSteps(2);
    EXPECT_EQ(familiar->heals, target_self ? 1 : 0) << target_self;
  }
}

TEST_F(BulletManagerTest, RequestsQueuedInTheStepAreCreatedInTheSameStep) {
  auto* familiar = w.Add<TestFighter>("familiar");
  w.familiars = {familiar};
  BulletObject* from_pass = nullptr;
  familiar->on_damage = [&](BulletObject*) {
    w.manager->CreateForBullet(13, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* b) { from_pass = b; });
  };
  BulletObject* first = nullptr;
  BulletObject* chained = nullptr;
  w.manager->CreateForBullet(15, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* b) {
    first = b;
    w.manager->CreateForBullet(13, 0, 0, 0, nullptr, nullptr, 0, [&](BulletObject* c) { chained = c; });
  });
  bool missing_called = false;
  w.manager->CreateForBullet(999, 0, 0, 0, nullptr, nullptr, 0,
                             [&](BulletObject* b) { missing_called = b == nullptr; });
  w->RunFixedSteps(1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(chained, nullptr);
  EXPECT_TRUE(missing_called);  // no template: the callback gets none
  EXPECT_EQ(w.manager->RequestCount(), 0u);
  w->RunFixedSteps(1);  // the first bullet becomes live
  w->RunFixedSteps(1);  // ... hits the familiar, whose damage queues a bullet
  EXPECT_EQ(familiar->hits, 1);
  EXPECT_NE(from_pass, nullptr);
}

TEST_F(BulletManagerTest, FrozenBulletStillHitsOutsideControlable) {
  EnemyObject* e = AddEnemy(0, 0);
  BulletObject* b = Create(13, 0, 0);
  w->RunFixedSteps(1);
  w.SetState(game::BattleState::STATE::CUTIN);
  w->RunFixedSteps(5);
  EXPECT_EQ(e->HP, 900);  // hit once: the hit log does not count down meanwhile
  EXPECT_EQ(b->FrameCnt(), 0);
}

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TestFighter*> targets;
    for (float x : c.xs) targets.push_back(AddTarget(w, x, 0));
    w.familiars.clear();
    w.enemies.clear();
    for (std::size_t i = 0; i < targets.size(); ++i)
      (i == 0 && c.first_is_familiar ? w.familiars : w.enemies).push_back(targets[i]);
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

// The same battle: the factory's side of a bullet's life.
class BulletFactoryTest : public BulletManagerTest {};

TEST_F(BulletFactoryTest, ReuseTakesTheOldestWaitingBulletOfItsId) {
  auto waiting = [&](int id) {
    std::vector<BulletObject*> out;
    for (const auto& ref : w.factory->RecycleObjects(id)) out.push_back(ref.Get());
    return out;
  };
  auto end_all = [&](std::initializer_list<BulletObject*> bullets) {
    for (BulletObject* b : bullets) b->Dispose();
    w->RunFixedSteps(1);  // each returns on its own step, in creation order
  };
  BulletObject* a = Create(13, 0, 0);
  BulletObject* b = Create(13, 0, 0);
  BulletObject* c = Create(13, 0, 0);
  BulletObject* other = Create(12, 0, 0);
  end_all({a, b, c, other});
  EXPECT_EQ(waiting(13), (std::vector<BulletObject*>{a, b, c}));
  EXPECT_EQ(w.factory->RecycleCount(), 4u);

  EXPECT_EQ(Create(13, 0, 0), a);
  EXPECT_EQ(Create(13, 0, 0), b);
  end_all({a});
  EXPECT_EQ(waiting(13), (std::vector<BulletObject*>{c, a}));
  w->DestroyNow(&c->object());  // gone with its scene: passed over
  EXPECT_EQ(Create(13, 0, 0), a);
  EXPECT_TRUE(waiting(13).empty());
  BulletObject* fresh = Create(13, 0, 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(waiting(12), (std::vector<BulletObject*>{other}));
  EXPECT_TRUE(w.factory->RecycleObjects(99).empty());
  EXPECT_EQ(w.factory->RecycleCount(), 1u);
}

TEST(BulletFactoryContent, EveryDemoAttackHasABulletTemplate) {
  BattleWorld w;
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstAttack.json");
  std::stringstream text;
  text << in.rdbuf();
  w.SetTable("MstAttack", json::parse(text.str()));
  auto* factory = w.Add<game::BulletFactory>("factory");
  factory->PoolBullet(false);
  EXPECT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 10));
  EXPECT_EQ(factory->PooledCount(), static_cast<std::size_t>(factory->PoolMax()));
  EXPECT_EQ(w.w.log.Errors(), 0);

  // One factory per battle: the tutorial's pool is made by a new one.
  w->DestroyNow(&factory->object());
  auto* tutorial = w.Add<game::BulletFactory>("tutorial");
  tutorial->PoolBullet(true);
  EXPECT_TRUE(w->RunUntil([&] { return tutorial->IsPooled(); }, 10));
  EXPECT_EQ(tutorial->PooledCount(), 7u);
  EXPECT_EQ(w.w.log.Errors(), 0);

  // Every demo attack that deals damage also carries stun power for each
  // part it deals.
  for (const game::MstAttack& row : game::BattleMasterLookup::Attacks(*w)) {
    if (row.attacktype != game::AttackType::Attack) continue;
    EXPECT_EQ(row.phatk > 0, row.phstun > 0) << row.mst_id;
    EXPECT_EQ(row.mgatk > 0, row.mgstun > 0) << row.mst_id;
  }
}

}  // namespace
