#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/enemies/CommonEnemyGobrinDancer.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyGobrinDancer;
using Dance = game::CommonEnemyGobrinDancer::DanceState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kDancer = 1080;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// The dancer of area 10101's row walks 3 tiles, then dances: three hops
// (24 counted steps each, up to max_height on its curve) with pauses of 16
// between them and 30 after the last, each phase ending on the step after
// its count; the buff is made at once when the dance ends. A slash during a
// hop neither stops nor moves it. The next dance comes after 15 tiles.
TEST(CommonEnemyGobrinDancer, ItDancesThreeHopsThenBuffsAtOnce) {
  kind_test::AreaBattle b(10101);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-3, -5);
  auto* d = b.Spawn<CommonEnemyGobrinDancer>(kDancer, 0, 4, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(b.world->RunUntil([&] { return d->state == EState::CONTROLABLE; }, 60));
  d->HP = 100000;  // outlasts the slash
  struct Run {
    Dance state;
    int steps = 0;
    int tiles = 0;
    float top = 0;
  };
  std::vector<Run> runs{{d->GetDanceState()}};
  int buff_run = -1;  // the run in whose first step the buff was there
  bool slashed = false;
  float x = 0, y = 0;
  for (int i = 0; i < 6000 && runs.size() < 10; ++i) {
    const int tx = d->tileX, ty = d->tileY;
    if (d->GetDanceState() == Dance::Dance2 && d->DanceCnt() == 10 && !slashed) {
      slashed = true;
      const engine::Vec3 p = d->GetDamagePosition() + d->collision_objects[0]->LocalPosition();
      game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
    }
    b.world->RunFixedSteps(1);
    if (d->GetDanceState() != runs.back().state) {
      runs.push_back({d->GetDanceState()});
      if (runs.back().state == Dance::Dance1) {
        x = d->x;
        y = d->y;
      }
      if (!b.NewBullets(game::CommonEnemyGobrinDancer::kAttackBuff).empty())
        buff_run = static_cast<int>(runs.size()) - 1;
    }
    Run& r = runs.back();
    ++r.steps;
    if (d->tileX != tx || d->tileY != ty) ++r.tiles;
    r.top = std::max(r.top, d->high);
    if (r.state != Dance::None) {
      EXPECT_EQ(d->x, x);
      EXPECT_EQ(d->y, y);
    }
  }
  ASSERT_EQ(runs.size(), 10u);
  const std::vector<std::pair<Dance, int>> expected = {{Dance::Dance1, 25}, {Dance::Wait1, 17},
                                                       {Dance::Dance2, 25}, {Dance::Wait2, 17},
                                                       {Dance::Dance3, 25}, {Dance::WaitFinal, 31}};
  EXPECT_EQ(runs[0].state, Dance::None);
  EXPECT_EQ(runs[0].tiles, 3);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(runs[i + 1].state, expected[i].first) << "run " << i + 1;
    EXPECT_EQ(runs[i + 1].steps, expected[i].second) << "run " << i + 1;
    const bool hop = i % 2 == 0;
    EXPECT_EQ(runs[i + 1].top, hop ? d->max_height : 0.0f) << "run " << i + 1;
  }
  EXPECT_EQ(runs[7].state, Dance::None);
  EXPECT_EQ(runs[7].tiles, 15);
  EXPECT_EQ(runs[8].state, Dance::Dance1);
  EXPECT_TRUE(slashed);
  EXPECT_LT(d->HP, 100000) << "the slash landed";
  EXPECT_EQ(buff_run, 7) << "the buff came in the step the dance ended";
}

}  // namespace
