#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyGoblinShaman;
using game::CommonEnemyGoblinZombie;
using Dead = game::CommonEnemyGoblinZombie::DeadState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kShaman = 1050;
constexpr int kZombie = 1070;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// Goblin shamans and zombies of area 10501, made from their pooled
// templates and standing (controllable) when made; the familiar far off.
struct Goblins {
  explicit Goblins(int shamans) {
    b.FamiliarAt(-3, -5);
    for (int i = 0; i < shamans; ++i)
      shaman.push_back(b.Spawn<CommonEnemyGoblinShaman>(kShaman, -2 + 4 * i, 4, 0));
  }
  CommonEnemyGoblinZombie* Zombie(int tile_x) {
    auto* z = b.Spawn<CommonEnemyGoblinZombie>(kZombie, tile_x, 1, 0);
    if (z != nullptr) b.world->RunUntil([&] { return z->state == EState::CONTROLABLE; }, 60);
    return z;
  }
  // One sword slash of the familiar at the enemy, through the real hit pass.
  void Slash(game::EnemyObject* e) {
    const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
    game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
  }
  // Brought to its last HP and slashed until the slash lands.
  bool Beat(game::EnemyObject* e) {
    e->HP = 1;
    Slash(e);
    return b.world->RunUntil([&] { return e->HP <= 0; }, 20);
  }
  int Kills(int id) {
    const int* n = game::BattleEnemyManager::Instance(*b.world)->EnemyDeadCountList().Find(id);
    return n != nullptr ? *n : 0;
  }
  static bool GaugeShown(const game::EnemyObject* e) {
    const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(e->HPGauge());
    if (g == nullptr) return false;
    const engine::SceneObject* node = g->disp_root.Get() != nullptr ? g->disp_root.Get() : &g->object();
    return node->LocalScale().x != 0;
  }

  kind_test::AreaBattle b{10501};
  std::vector<CommonEnemyGoblinShaman*> shaman;
};

// HP 0 while a shaman lives (a stunned one counts) is a collapse: the life
// state stays, HP stays 0, no kill, invulnerable, poison ended and no tick
// on it, the gauge hidden; a forced kill of the id only collapses too.
TEST(CommonEnemyGoblinZombie, ItCollapsesWhileAShamanLives) {
  const struct {
    const char* name;
    bool shaman_stunned;
    bool forced;  // ForceKillEnemy of the id in place of the slash
  } cases[] = {{"slashed, shaman standing", false, false},
               {"slashed, shaman stunned", true, false},
               {"forced kill of the id", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Goblins g(1);
    ASSERT_TRUE(g.b.Ready());
    CommonEnemyGoblinZombie* z = g.Zombie(2);
    ASSERT_NE(z, nullptr);
    ASSERT_NE(g.shaman[0], nullptr);
    ASSERT_TRUE(g.b.world->RunUntil([&] { return g.shaman[0]->state == EState::CONTROLABLE; }, 60));
    if (c.shaman_stunned) g.shaman[0]->Stun();
    z->StartBadStatusPoison();
    ASSERT_TRUE(g.GaugeShown(z));
    if (c.forced) {
      game::BattleEnemyManager::Instance(*g.b.world)->ForceKillEnemy(kZombie);
      g.b.world->RunFixedSteps(1);
    } else {
      ASSERT_TRUE(g.Beat(z));
    }
    EXPECT_EQ(z->GetDeadState(), Dead::SemiDead);
    EXPECT_EQ(z->state, EState::CONTROLABLE);
    EXPECT_TRUE(z->IsMuteki());
    EXPECT_FALSE(z->isPoison);
    EXPECT_FALSE(g.GaugeShown(z));
    EXPECT_EQ(g.Kills(kZombie), 0);
    const int hp = z->HP;  // 0, or the HP a forced kill left
    const float x = z->x, y = z->y;
    g.Slash(z);
    g.b.world->RunFixedSteps(100);
    EXPECT_EQ(z->HP, hp) << "no hit and no poison tick";
    if (!c.forced) EXPECT_EQ(z->HP, 0);
    EXPECT_EQ(z->x, x);
    EXPECT_EQ(z->y, y);
    EXPECT_EQ(z->GetDeadState(), Dead::SemiDead);
    EXPECT_EQ(g.Kills(kZombie), 0);
  }
}

// Collapsed zombies wait while any shaman lives; on the first step after the
// last one died, each dies for good with one kill.
TEST(CommonEnemyGoblinZombie, TheCollapsedDieOnTheFirstStepWithoutAShaman) {
  Goblins g(2);
  ASSERT_TRUE(g.b.Ready());
  CommonEnemyGoblinZombie* a = g.Zombie(-1);
  CommonEnemyGoblinZombie* z = g.Zombie(2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(z, nullptr);
  ASSERT_TRUE(g.Beat(a));
  ASSERT_TRUE(g.Beat(z));
  ASSERT_EQ(a->GetDeadState(), Dead::SemiDead);
  ASSERT_EQ(z->GetDeadState(), Dead::SemiDead);
  ASSERT_TRUE(g.Beat(g.shaman[0]));
  ASSERT_EQ(g.shaman[0]->state, EState::DEAD);
  g.b.world->RunFixedSteps(5);
  EXPECT_EQ(a->GetDeadState(), Dead::SemiDead) << "the other shaman lives";
  EXPECT_EQ(g.Kills(kZombie), 0);
  ASSERT_TRUE(g.Beat(g.shaman[1]));
  ASSERT_EQ(g.shaman[1]->state, EState::DEAD);
  g.b.world->RunFixedSteps(1);
  EXPECT_EQ(a->state, EState::DEAD);
  EXPECT_EQ(z->state, EState::DEAD);
  EXPECT_EQ(g.Kills(kZombie), 2);
  g.b.world->RunFixedSteps(60);
  EXPECT_EQ(g.Kills(kZombie), 2);
}

// A shaman's call raises a collapsed zombie: after a random 4 to 20 steps
// it rises (hittable again, gauge shown) over 36 steps and walks on, with
// HP 0, so its next hit collapses it again.
TEST(CommonEnemyGoblinZombie, ARevivalWaitsThenRises) {
  Goblins g(1);
  ASSERT_TRUE(g.b.Ready());
  CommonEnemyGoblinZombie* z = g.Zombie(2);
  ASSERT_NE(z, nullptr);
  z->ReverseGoblinZombie();
  EXPECT_EQ(z->GetDeadState(), Dead::None) << "only a collapsed zombie is raised";
  ASSERT_TRUE(g.Beat(z));
  ASSERT_EQ(z->GetDeadState(), Dead::SemiDead);
  z->ReverseGoblinZombie();
  ASSERT_EQ(z->GetDeadState(), Dead::PreReverse);
  const int wait = z->ReverseRandomFrame();
  EXPECT_GE(wait, 4);
  EXPECT_LE(wait, 20);
  int steps = 0;
  while (z->GetDeadState() == Dead::PreReverse && steps < 100) {
    EXPECT_TRUE(z->IsMuteki());
    g.b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, wait + 1);
  ASSERT_EQ(z->GetDeadState(), Dead::Reverse);
  EXPECT_FALSE(z->IsMuteki());
  EXPECT_TRUE(g.GaugeShown(z));
  steps = 0;
  while (z->GetDeadState() == Dead::Reverse && steps < 100) {
    g.b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 37);
  EXPECT_EQ(z->GetDeadState(), Dead::None);
  EXPECT_EQ(z->HP, 0);
  g.Slash(z);
  EXPECT_TRUE(g.b.world->RunUntil([&] { return z->GetDeadState() == Dead::SemiDead; }, 20));
  EXPECT_EQ(g.Kills(kZombie), 0);
}

}  // namespace
