/*
 * Checks a shaman enemy's cycle of walking, summoning and reviving in a simulated battle that the
 * tests advance one fixed step at a time. Each test builds its own battle, spawns the shaman
 * through a shared helper and reads its state and tile after every step, so expected values are
 * counts of steps and tiles. Summons are followed through the portal's table and through the enemy
 * manager's list, where new zombies are looked for. Revivals are seen in the dead state of zombies
 * collapsed beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyGoblinShaman;
using game::CommonEnemyGoblinZombie;
using Shaman = game::CommonEnemyGoblinShaman::ShamanState;
using Dead = game::CommonEnemyGoblinZombie::DeadState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kShaman = 1050;
constexpr int kZombie = 1070;

// A goblin shaman of area 10501's rows, made from its pooled template, the
// familiar standing far off in a corner.
CommonEnemyGoblinShaman* SpawnShaman(kind_test::AreaBattle& b, int vital, int atk, int def) {
  b.FamiliarAt(-3, -5);
  CommonEnemyGoblinShaman* s = b.Spawn<CommonEnemyGoblinShaman>(kShaman, -2, 4, vital, atk, def);
  if (s != nullptr) b.world->RunUntil([&] { return s->state == EState::CONTROLABLE; }, 60);
  return s;
}

// Cleared references are skipped, and the result keeps the order of the manager's list, which lets
// a caller find newcomers by index.
std::vector<game::EnemyObject*> Zombies(kind_test::AreaBattle& b) {
  std::vector<game::EnemyObject*> out;
  for (const auto& ref : game::BattleEnemyManager::Instance(*b.world)->EnemyList())
    if (ref.Get() != nullptr && ref->mst_id == kZombie) out.push_back(ref.Get());
  return out;
}

// A summon after 4 walked tiles: the shaman stands still while the portal
// at its start tile brings int(Lerp(4, 10, total level / 300)) zombies,
// int(210 / n / 60 × 60) steps apart, with the shaman's levels.
TEST(CommonEnemyGoblinShaman, ASummonBringsZombiesByLevelFromTheStartTile) {
  // Levels 40 + 50 + 60 give 150 / 300 = 0.5, so Lerp(4, 10, 0.5) = 7 zombies, 210 / 7 = 30 steps
  // apart. Level 0 gives 4 zombies, and 210 / 4 = 52.5 is cut to 52.
  const struct {
    const char* name;
    int vital, atk, def;
    int zombies;
    int apart;  // steps
  } cases[] = {{"total level 150", 40, 50, 60, 7, 30}, {"total level 0", 0, 0, 0, 4, 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kind_test::AreaBattle b(10501);
    ASSERT_TRUE(b.Ready());
    CommonEnemyGoblinShaman* s = SpawnShaman(b, c.vital, c.atk, c.def);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StartTileX(), -2);
    EXPECT_EQ(s->StartTileY(), 4);
    int tiles = 0;
    // The loop stops in the very step the summon starts, so the portal and position read below
    // belong to step 0.
    for (int i = 0; i < 2000 && s->GetShamanState() == Shaman::None; ++i) {
      const int tx = s->tileX, ty = s->tileY;
      b.world->RunFixedSteps(1);
      if (s->tileX != tx || s->tileY != ty) ++tiles;
    }
    ASSERT_EQ(s->GetShamanState(), Shaman::Create);
    EXPECT_EQ(tiles, 4);
    const game::BattleMagicCircle* portal =
        game::BattleMagicCircleFactory::Instance(*b.world)->ActiveList().back().Get();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->Table().mst_id, -1);
    EXPECT_EQ(portal->Table().enemy_id, kZombie);
    EXPECT_EQ(portal->Table().create_length, c.zombies);
    // The interval is in seconds at 60 steps each: 0.5 for seven zombies, 0.875 for four.
    EXPECT_EQ(portal->Table().interval, 210.0f / static_cast<float>(c.zombies) / 60.0f);
    const float x = s->x, y = s->y;
    // The first zombie comes in the step the summon starts (step 0).
    std::vector<int> came;
    // Zombies before this index were already checked. This relies on newcomers being listed last
    // and none leaving during the test.
    std::size_t seen = 0;
    auto collect = [&](int step) {
      const auto zombies = Zombies(b);
      for (std::size_t i = seen; i < zombies.size(); ++i) {
        // Tiles are compared in the step a zombie appears, before it can walk off the portal.
        EXPECT_EQ(zombies[i]->tileX, -2);
        EXPECT_EQ(zombies[i]->tileY, 4);
        EXPECT_EQ(zombies[i]->level_vital, c.vital);
        EXPECT_EQ(zombies[i]->level_attack, c.atk);
        EXPECT_EQ(zombies[i]->level_defense, c.def);
        came.push_back(step);
      }
      seen = zombies.size();
    };
    collect(0);
    // 400 steps cover the 210 of the summon and leave 190, too few to walk the 15 tiles that would
    // end None2.
    for (int step = 1; step <= 400; ++step) {
      b.world->RunFixedSteps(1);
      if (s->GetShamanState() == Shaman::Create) {
        EXPECT_EQ(s->x, x);
        EXPECT_EQ(s->y, y);
      }
      collect(step);
    }
    ASSERT_EQ(came.size(), static_cast<std::size_t>(c.zombies));
    for (std::size_t i = 0; i < came.size(); ++i)
      EXPECT_EQ(came[i], static_cast<int>(i) * c.apart) << "zombie " << i;
    EXPECT_EQ(s->GetShamanState(), Shaman::None2) << "the summon lasts 210 steps";
  }
}

// At most three summons (4 tiles before the first, 10 before the others,
// 15 before each revival), then only walking and reviving.
TEST(CommonEnemyGoblinShaman, ThreeSummonsThenItAlternatesWalkingAndReviving) {
  kind_test::AreaBattle b(10501);
  ASSERT_TRUE(b.Ready());
  CommonEnemyGoblinShaman* s = SpawnShaman(b, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  // One unbroken stay in a state, with the tiles entered during it.
  struct Run {
    Shaman state;
    int tiles;
  };
  std::vector<Run> runs{{s->GetShamanState(), 0}};
  for (int i = 0; i < 20000 && runs.size() < 15; ++i) {
    const int tx = s->tileX, ty = s->tileY;
    b.world->RunFixedSteps(1);
    // The new run is opened before the tile is counted, so a tile entered in the step of a change
    // would go to the new state. The zeros expected for Create and Reverse therefore also show
    // that the last tile is entered before that step.
    if (s->GetShamanState() != runs.back().state) runs.push_back({s->GetShamanState(), 0});
    if (s->tileX != tx || s->tileY != ty) ++runs.back().tiles;
  }
  ASSERT_EQ(runs.size(), 15u);
  // The fifteenth run has only just begun and its tile count is partial; dropping it leaves the 14
  // expected ones.
  runs.pop_back();  // still running
  // After the third summon, Reverse leads back to None2 instead of None, so no further Create
  // comes.
  const std::vector<std::pair<Shaman, int>> expected = {
      {Shaman::None, 4},   {Shaman::Create, 0}, {Shaman::None2, 15}, {Shaman::Reverse, 0},
      {Shaman::None, 10},  {Shaman::Create, 0}, {Shaman::None2, 15}, {Shaman::Reverse, 0},
      {Shaman::None, 10},  {Shaman::Create, 0}, {Shaman::None2, 15}, {Shaman::Reverse, 0},
      {Shaman::None2, 15}, {Shaman::Reverse, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(runs[i].state, expected[i].first) << "run " << i;
    EXPECT_EQ(runs[i].tiles, expected[i].second) << "run " << i;
  }
  EXPECT_EQ(s->ZombiCreateCount(), 3);
  // Level 0 brings 4 zombies a summon, so three summons leave 12; revivals add none.
  EXPECT_EQ(static_cast<int>(Zombies(b).size()), 3 * 4);
}

// A revival reaches every collapsed zombie that is CONTROLABLE or STUN; a
// standing one walks on.
TEST(CommonEnemyGoblinShaman, ARevivalRaisesTheCollapsedZombiesOnly) {
  kind_test::AreaBattle b(10501);
  ASSERT_TRUE(b.Ready());
  CommonEnemyGoblinShaman* s = SpawnShaman(b, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  auto* lying = b.Spawn<CommonEnemyGoblinZombie>(kZombie, 2, 4, 0);
  auto* stunned = b.Spawn<CommonEnemyGoblinZombie>(kZombie, 0, 5, 0);
  ASSERT_NE(lying, nullptr);
  ASSERT_NE(stunned, nullptr);
  b.world->RunUntil([&] { return stunned->state == EState::CONTROLABLE; }, 60);
  // With the shaman alive, a forced kill only collapses zombies. It applies to the whole id, so
  // the standing one must be spawned afterwards.
  game::BattleEnemyManager::Instance(*b.world)->ForceKillEnemy(kZombie);
  ASSERT_EQ(lying->GetDeadState(), Dead::SemiDead);
  ASSERT_EQ(stunned->GetDeadState(), Dead::SemiDead);
  auto* standing = b.Spawn<CommonEnemyGoblinZombie>(kZombie, -1, 5, 0);
  ASSERT_NE(standing, nullptr);
  // Stunned for 120 steps from the last tile before the revival.
  ASSERT_TRUE(
      b.world->RunUntil([&] { return s->GetShamanState() == Shaman::None2 && s->MoveCount() == 14; }, 3000));
  stunned->Stun();
  ASSERT_TRUE(b.world->RunUntil([&] { return s->GetShamanState() == Shaman::Reverse; }, 200));
  // Confirms the stun still held when the revival came; otherwise the STUN case would go untested.
  EXPECT_EQ(stunned->state, EState::STUN);
  EXPECT_EQ(lying->GetDeadState(), Dead::PreReverse);
  EXPECT_EQ(stunned->GetDeadState(), Dead::PreReverse);
  EXPECT_EQ(standing->GetDeadState(), Dead::None);
}

}  // namespace
