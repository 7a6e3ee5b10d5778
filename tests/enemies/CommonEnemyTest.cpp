/*
 * Drives CommonEnemy walkers through a small simulated battle and checks speed, tile steps,
 * attacks, status effects, tints and death. A test paints a tile map first, then places a walker
 * that is either ready to move or about to enter. Master tables supply its numbers, while
 * ProbeWalker sets the target, facing and walk state that would otherwise come from play. Time
 * moves only when a test runs frames or fixed steps, so durations can be checked as exact step
 * counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/TileMap.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/enemies/CommonEnemy.h"
#include "tests/enemies/EnemyTestSupport.h"

using battle_test::AttackRow;
using enemy_test::EnemyWorld;
using game::CommonEnemy;
using Dir = game::CommonEnemy::Direction;
using WState = game::CommonEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;
using nlohmann::json;

namespace {

// A walker whose hunt the test sets up directly.
class ProbeWalker : public CommonEnemy {
 public:
  // Sets the target and the found flag together, so the walker hunts without having to discover
  // the familiar itself.
  void Hunt(game::BattleTsukaimaObject* t) {
    target_ = engine::Ref<game::BattleTsukaimaObject>(t);
    found_ = true;
  }
  void Face(Direction d) { dir_ = d; }
  void SetWalk(WState s) { state_ = s; }
};

// Master rows: 1010 walks (movespeed 2: 4 units a step), reaches 1 tile,
// lunges 3 times with 4 steps back; 3010 flies; 1020 reaches 2 tiles.
json Enemy(int id, int pass, json extra = json::object()) {
  json row = {{"mst_id", id}, {"hplvmax", 1010},     {"passtype", pass}, {"movespeed", 2.0},
              {"find", 0},    {"attackdistance", 1}, {"attackcount", 3}, {"backframe", 4}};
  // Extra fields overwrite defaults of the same key: for 1020, attackdistance 1 becomes 2 and the
  // rest stays.
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

class CommonEnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstEnemy",
               json::array({Enemy(1010, 1), Enemy(3010, 2), Enemy(1020, 1, {{"attackdistance", 2}})}));
    w.SetTable("MstAttack", json::array({AttackRow(7, {{"lost", 1.0}})}));
  }
  // A map of 9 x 9 tiles centred on the origin; paint(x, y) gives the tile
  // character: '.' Ground, '#' High, '~' Water, ' ' nothing.
  template <class F>
  void MakeMap(F paint) {
    engine::SceneObject* root = w->CreateObject("Map");
    // The root stays inactive until the tiles are filled in and attached, so the map controller
    // first becomes active with a complete map.
    root->SetActive(false);
    auto* tiles = w->CreateObject("Collision", root)->AddComponent<engine::TileMap>();
    tiles->origin_x = -4;
    tiles->origin_y = -4;
    tiles->palette = {"map_pass_0_grass", "map_pass_1_rock", "map_pass_2_lake", "decoration"};
    // Rows go in from north to south: the first is y = 4, the last y = -4. Within a row, x = -4 is
    // character 0 and x = 0 is character 4.
    for (int y = 4; y >= -4; --y) {
      std::string row;
      for (int x = -4; x <= 4; ++x) {
        const char c = paint(x, y);
        row += c == '.' ? '1' : c == '#' ? '2' : c == '~' ? '3' : ' ';
      }
      tiles->rows.push_back(row);
    }
    root->AddComponent<game::BattleMapController>()->collision_tilemap.Reset(tiles);
    root->SetActive(true);
  }
  // A live walker, started (its first frame has run) and ready to move.
  ProbeWalker* Walker(int id, int tx, int ty) {
    auto* e = w.Add<ProbeWalker>("walker");
    e->scale.Reset(w->CreateObject("Scale", &e->object()));  // the node the entrance grows
    // The id goes on the object itself, because the row passed to Init is built from only the tile
    // and three ones.
    e->mst_id = id;
    e->Init(EnemyWorld::Row(tx, ty, 1, 1, 1), 0, nullptr);
    e->state = EState::NONE;  // no walking while it starts
    w->RunFrames(1);
    e->state = EState::CONTROLABLE;
    e->SetWalk(WState::MOVE_START);
    return e;
  }
  // A live walker about to make its entrance.
  ProbeWalker* Entering(int id, int tx, int ty) {
    // Reuses the normal start, then rewinds both state machines: the enemy's to APPEAR and the
    // walk's to INIT. The next fixed step begins the entrance.
    ProbeWalker* e = Walker(id, tx, ty);
    e->state = EState::APPEAR;
    e->SetWalk(WState::INIT);
    return e;
  }
  // Steps until the walker's state is s (at most n steps); the steps taken.
  int StepsUntil(ProbeWalker* e, WState s, int n = 200) {
    // The state is tested after each step, so a walker already in s still takes at least one. The
    // result is 1 to n, or -1 if s was not reached.
    for (int i = 1; i <= n; ++i) {
      w->RunFixedSteps(1);
      if (e->GetState() == s) return i;
    }
    return -1;
  }
  // Sets only the tile, not x and y, so tests using it rely on tile distances.
  game::BattleTsukaimaObject* FamiliarAt(int tx, int ty) {
    auto* f = w.Add<game::BattleTsukaimaObject>("familiar");
    f->tileX = tx;
    f->tileY = ty;
    return f;
  }

  EnemyWorld w;
};

TEST_F(CommonEnemyTest, SpeedIsTheSquareOfMovespeedHalvedBehindAnEarlierWalkerOfItsKind) {
  MakeMap([](int, int) { return '.'; });
  ProbeWalker* first = Walker(1010, 0, 0);
  ProbeWalker* second = Walker(1010, 1, 0);
  // Registered last and placed exactly 50 from the first walker, so its full speed shows that
  // neither order nor closeness alone slows a flyer.
  ProbeWalker* flyer = Walker(3010, 0, 1);
  // Side by side (|dx| + |dy| <= 50), whatever their first steps did.
  first->x = 0, first->y = 0;
  second->x = 50, second->y = 0;
  flyer->x = 0, flyer->y = 50;
  EXPECT_FLOAT_EQ(first->GetSpeed(), 4.0f) << "movespeed 2 moves 4 units a step";
  EXPECT_FLOAT_EQ(second->GetSpeed(), 2.0f) << "the later-registered walker is halved";
  EXPECT_FLOAT_EQ(flyer->GetSpeed(), 4.0f) << "a flyer beside walkers is not";
}

TEST_F(CommonEnemyTest, ATileStepAtMovespeedTwoTakesThirteenSteps) {
  // Only up and down are open, so the random first direction cannot change the step count, and
  // tileX must stay 0.
  MakeMap([](int x, int) { return x == 0 ? '.' : ' '; });  // a north-south corridor
  ProbeWalker* e = Entering(1010, 0, 0);
  w->RunFixedSteps(1);  // the entrance begins
  ASSERT_EQ(e->GetState(), WState::APPEAR);
  EXPECT_LT(e->scale->LocalScale().x, 1.0f) << "it grows in from nothing";
  ASSERT_TRUE(w->RunUntil([&] { return e->state == EState::CONTROLABLE; }, 40)) << "the 0.5 s entrance ends";
  EXPECT_EQ(e->GetState(), WState::MOVE_START);
  const int tx = e->tileX, ty = e->tileY;
  int steps = 0;
  // Tiles are 50 units apart: at 4 units a step, 12 steps cover 48 and the 13th completes the
  // move.
  while (e->tileX == tx && e->tileY == ty && steps < 100) {
    w->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 13);
  EXPECT_EQ(e->tileX, 0);
}

TEST_F(CommonEnemyTest, AttackRangeDecidesAtTheEndOfEachTileStep) {
  MakeMap([](int, int) { return '.'; });
  // After the step to y -1, familiars at y 1, 0 and -1 are 2, 1 and 0 tiles away. With a reach of
  // 1, only the middle one is attacked; sharing the tile does not count.
  struct Case {
    int familiar_y;
    bool attacks;
  };
  // The walker steps from (0, -2) up to (0, -1).
  for (const Case c : {Case{1, false}, Case{0, true}, Case{-1, false}}) {
    ProbeWalker* e = Walker(1010, 0, -2);
    e->Hunt(FamiliarAt(0, c.familiar_y));
    e->Face(Dir::UP);
    int steps = 0;
    while (e->tileY == -2 && steps < 30) {  // one tile step up, found and hunting
      w->RunFixedSteps(1);
      ++steps;
    }
    ASSERT_EQ(e->tileY, -1);
    if (c.attacks) {
      EXPECT_EQ(e->GetState(), WState::ATTACK) << "distance 1 attacks after the step";
    }
    EXPECT_EQ(e->GetState() == WState::ATTACK, c.attacks) << "familiar at y " << c.familiar_y;
    // Removed so that it cannot halve the speed of the next case's walker as an earlier one of its
    // kind.
    w->DestroyNow(&e->object());
  }
}

TEST_F(CommonEnemyTest, ASeriesOfThreeLungesEachStepsBackThenTheTargetIsForgotten) {
  MakeMap([](int, int) { return '.'; });
  ProbeWalker* e = Walker(1020, 0, 0);
  // The familiar is |1| + |1| = 2 tiles away, within 1020's reach. With both axes equal the
  // horizontal one wins, and dx = 1 gives RIGHT.
  e->Hunt(FamiliarAt(1, 1));  // a tie: LEFT or RIGHT
  e->DoAttack();
  ASSERT_EQ(e->GetState(), WState::ATTACK);
  EXPECT_EQ(e->Dir(), Dir::RIGHT);
  int lunges = 0;
  for (int i = 0; i < 200 && e->GetState() != WState::MOVE_START; ++i) {
    const WState before = e->GetState();
    w->RunFixedSteps(1);
    // Counts the change from lunge to step back, not the steps spent in ATTACK, so each lunge
    // counts once however long it lasts.
    if (before == WState::ATTACK && e->GetState() == WState::ATTACK_BACK) ++lunges;
  }
  EXPECT_EQ(lunges, 3);
  EXPECT_FALSE(e->Found());
  EXPECT_EQ(e->AttackCount(), 0);
}

TEST_F(CommonEnemyTest, AParalysedWalkerFinishesItsLungeButStandsInMove) {
  MakeMap([](int, int) { return '.'; });
  ProbeWalker* e = Walker(1010, 0, 0);
  e->Hunt(FamiliarAt(1, 0));
  e->DoAttack();
  // Paralysis comes after DoAttack, so the series is already under way when it takes hold.
  e->StartBadStatusParalyze();
  EXPECT_GT(StepsUntil(e, WState::MOVE_START, 100), 0) << "the lunges and steps back run while paralysed";
  w->RunFixedSteps(1);  // the move start draws a step
  ASSERT_EQ(e->GetState(), WState::MOVE);
  const float x = e->x, y = e->y;
  // Unparalysed, 20 steps at 4 units would cover 80, so an unchanged position shows that it really
  // stands still.
  w->RunFixedSteps(20);
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(e->y, y);
}

TEST_F(CommonEnemyTest, ANonReturnableWalkerTurnsBackOnlyAtADeadEnd) {
  // A corridor going up from (0, 0) that ends at (0, 2).
  MakeMap([](int x, int y) { return x == 0 && y >= 0 && y <= 2 ? '.' : ' '; });
  ProbeWalker* e = Walker(1010, 0, 1);
  e->Face(Dir::UP);
  // Both (0, 2) ahead and (0, 0) behind are open here. Repeating the random draw makes it unlikely
  // that a walker free to turn back would pass by luck.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(e->GetRandomDirection(), Dir::UP);
  // Moving the tile alone is enough, as the choice goes by tile and facing. Ahead and both sides
  // are now blank.
  e->tileY = 2;
  EXPECT_EQ(e->GetRandomDirection(), Dir::DOWN) << "nothing else is open";
}

TEST_F(CommonEnemyTest, AHitWithLostOneForgetsAndTheDamageTintGivesWayToTheBuffTint) {
  MakeMap([](int, int) { return '.'; });
  ProbeWalker* e = Walker(1010, 0, 0);
  e->Hunt(FamiliarAt(3, 3));
  auto* bullet = w.Add<game::BulletObject>("bullet");
  // The 7 matches the MstAttack row from SetUp, whose lost value of 1.0 makes the forgetting
  // certain.
  bullet->Init(0, 0, 0, 7, nullptr, nullptr, 0);
  e->OnDamage(bullet);
  EXPECT_FALSE(e->Found()) << "lost 1.0 always forgets";
  EXPECT_EQ(e->CurrentMaterial(), &w.factory->damage_material);
  w.SetTable("MstBuffDebuff",
             json::array({{{"mst_id", 1}, {"group_id", 4}, {"type", 1}, {"activeFrame", 600}}}));
  e->SetBuff(4);
  // A hit without a bullet still tints. Coming after SetBuff, it covers the buff tint and starts
  // the 15 steps, far fewer than the buff's 600.
  e->OnDamage(nullptr);
  w->RunFixedSteps(14);
  EXPECT_EQ(e->CurrentMaterial(), &w.factory->damage_material);
  w->RunFixedSteps(1);
  EXPECT_EQ(e->CurrentMaterial(), &w.factory->buff_material) << "15 steps, then the buff tint still counting";
}

TEST_F(CommonEnemyTest, AKillDuringTheEntranceStaysOneKillAndTheCorpseLeavesTheField) {
  MakeMap([](int, int) { return '.'; });
  ProbeWalker* e = Entering(1010, 0, 0);
  w->RunFixedSteps(1);
  ASSERT_EQ(e->GetState(), WState::APPEAR);
  e->Dead();
  w->RunFrames(40);  // the entrance's scaling ends meanwhile
  // The end of the entrance normally hands over to CONTROLABLE, which must not bring a dead walker
  // back.
  EXPECT_NE(e->state, EState::CONTROLABLE);
  EXPECT_EQ(*w.registry->EnemyDeadCountList().Find(1010), 1);
  // The Ref turns false once the enemy is removed, so it can be tested afterwards, unlike the raw
  // pointer e.
  engine::Ref<game::EnemyObject> corpse(e);
  w->RunFixedSteps(400);  // it slides off the field and is removed
  w->RunFrames(1);
  EXPECT_FALSE(corpse);
  EXPECT_TRUE(w.registry->EnemyList().empty());
}

}  // namespace
