#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemyGoblinWizard.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "tests/support/game/AreaBattle.h"

using Wizard = game::CommonEnemyGoblinWizard;
using Action = game::CommonEnemyGoblinWizard::ActionState;
using Warp = game::CommonEnemyGoblinWizard::WarpState;
using EState = game::EnemyObject::EnemyObjectState;
using Tile = game::BattleMapController::TileType;

namespace {

constexpr int kWizard = 1090;

game::MstEnemyAction ActionNo(int no) {
  game::MstEnemyAction a;
  a.actionNo = no;
  return a;
}

// The goblin wizard of area 10501, made from its pooled template.
class GoblinWizardTest : public ::testing::Test {
 protected:
  // A wizard past its entrance and its first walk, standing on a tile.
  // Without its lottery (keep_lottery false) the test draws its actions and
  // an ended action leaves it idle.
  Wizard* Standing(bool keep_lottery = false) {
    Wizard* w = b.Spawn<Wizard>(kWizard, 0, 3, 5);
    if (w == nullptr) return nullptr;
    b.world->RunUntil([&] { return w->state == EState::CONTROLABLE; }, 120);
    if (!keep_lottery) w->action_selector.Reset();
    w->HP = w->HPMax = 1000000;
    b.world->RunUntil([&] { return w->Action() == Action::None; }, 2000);
    EXPECT_EQ(w->Action(), Action::None);
    return w;
  }
  void Run(Wizard* w, int no) {
    const game::MstEnemyAction a = ActionNo(no);
    w->AfterLot(&a);
  }
  static float ShadowAlpha(const Wizard* w) {
    const game::BattleShadow* s = w->Shadow();
    return s != nullptr && s->sprite ? s->sprite->color.a : -1.0f;
  }
  static float GaugeScale(const Wizard* w) {
    const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(w->HPGauge());
    if (g == nullptr) return -1.0f;
    const engine::SceneObject* node = g->disp_root ? g->disp_root.Get() : &g->object();
    return node->LocalScale().x;
  }

  kind_test::AreaBattle b{10501};
};

// MoveFirst ends after 7 tiles, Move after 4.
TEST_F(GoblinWizardTest, TheTwoWalksEndAfterTheirTiles) {
  ASSERT_TRUE(b.Ready());
  Wizard* w = Standing();
  ASSERT_NE(w, nullptr);
  for (const auto& [no, tiles] : {std::pair<int, int>{1, 7}, std::pair<int, int>{2, 4}}) {
    SCOPED_TRACE("action " + std::to_string(no));
    Run(w, no);
    int walked = 0;
    int tx = w->tileX, ty = w->tileY;
    for (int i = 0; i < 3000 && w->Action() != Action::None; ++i) {
      b.world->RunFixedSteps(1);
      if (w->tileX != tx || w->tileY != ty) {
        ++walked;
        tx = w->tileX;
        ty = w->tileY;
      }
    }
    EXPECT_EQ(w->Action(), Action::None);
    EXPECT_EQ(walked, tiles);
    EXPECT_EQ(w->MoveCount(), 0);
  }
}

// A warp vanishes (invulnerable) for 18 steps, waits unseen 300 with its
// shadow clear and its gauge hidden, reappears on the drawn free Ground
// tile and is hittable again 18 steps later, back at its move start.
TEST_F(GoblinWizardTest, AWarpIsUnseenAndInvulnerableUntilItHasReappeared) {
  ASSERT_TRUE(b.Ready());
  Wizard* w = Standing();
  ASSERT_NE(w, nullptr);
  const auto* map = game::BattleMapController::Instance(*b.world);
  ASSERT_EQ(ShadowAlpha(w), 1.0f);
  ASSERT_EQ(GaugeScale(w), 1.0f);
  Run(w, 10);
  int steps = 0;
  int unseen = 0;
  const float x0 = w->x, y0 = w->y;
  while (w->Action() == Action::Warp && steps < 500) {
    b.world->RunFixedSteps(1);
    ++steps;
    if (w->Action() != Action::Warp) break;
    EXPECT_TRUE(w->IsMuteki()) << "step " << steps;
    if (w->GetWarpState() == Warp::Wait) {
      ++unseen;
      EXPECT_EQ(ShadowAlpha(w), 0.0f);
      EXPECT_EQ(GaugeScale(w), 0.0f);
      EXPECT_EQ(w->x, x0) << "it moves only when it reappears";
      EXPECT_EQ(w->y, y0);
    }
  }
  EXPECT_EQ(steps, 1 + 19 + 301 + 19);
  EXPECT_EQ(unseen, 301);
  EXPECT_FALSE(w->IsMuteki());
  EXPECT_EQ(ShadowAlpha(w), 1.0f);
  EXPECT_EQ(GaugeScale(w), 1.0f);
  const engine::Vec3 target = w->TargetPos();
  EXPECT_EQ(w->x, target.x);
  EXPECT_EQ(w->y, target.y);
  EXPECT_EQ(w->tileX * 50.0f, target.x);
  EXPECT_EQ(w->tileY * 50.0f, target.y);
  EXPECT_EQ(map->GetCollisionCenter(w->tileX, w->tileY), Tile::Ground);
  EXPECT_FALSE(std::abs(w->tileX) < 2 && std::abs(w->tileY) < 2) << "outside the central square";
  EXPECT_EQ(w->GetState(), game::CommonEnemy::State::MOVE_START);
}

// A warp whose ten draws all miss (no reach, the familiar on its one tile)
// is abandoned at once, nothing moving, and the next step draws anew; a
// maximum reach below the minimum is logged when the wizard starts.
TEST_F(GoblinWizardTest, AWarpWithNoPlaceIsAbandonedAndTheNextStepDraws) {
  ASSERT_TRUE(b.Ready());
  Wizard* w = b.Spawn<Wizard>(kWizard, 0, 3, 5);
  ASSERT_NE(w, nullptr);
  w->movable_min_distance = 0;
  w->movable_max_distance = -1;
  b.world->RunFixedSteps(1);
  EXPECT_TRUE(b.world.log.Contains("movable_max_distance -1 is below movable_min_distance 0"));
  b.world->RunUntil([&] { return w->state == EState::CONTROLABLE && w->Action() == Action::None; }, 3000);
  ASSERT_EQ(w->Action(), Action::None);
  b.FamiliarAt(w->tileX, w->tileY);
  const float x = w->x, y = w->y;
  const int lots = w->action_selector->LotCount();
  Run(w, 10);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(w->Action(), Action::None);
  EXPECT_EQ(w->GetWarpState(), Warp::None);
  EXPECT_TRUE(game::enemy_kind::IsNoTile(w->TargetPos()));
  EXPECT_FALSE(w->IsMuteki());
  EXPECT_EQ(w->x, x);
  EXPECT_EQ(w->y, y);
  EXPECT_EQ(w->action_selector->LotCount(), lots) << "no draw in the step that dropped it";
  b.world->RunFixedSteps(1);
  EXPECT_EQ(w->action_selector->LotCount(), lots + 1);
}

// MagicAttack fans five shots at 66, 78, 90, 102 and 114 degrees at speed
// 7 from the wizard, each turning on the familiar's ground point; the
// wizard waits 120 steps after the cast.
TEST_F(GoblinWizardTest, MagicShotsFanOutAndAimAtTheFamiliarsGroundPoint) {
  ASSERT_TRUE(b.Ready());
  Wizard* w = Standing();
  ASSERT_NE(w, nullptr);
  b.FamiliarAt(2, -4);
  Run(w, 12);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(b.Queued(), 5);
  b.world->RunFixedSteps(1);
  std::vector<float> degrees;
  const engine::Vec3 ground = b.familiar->GetGlobalPosition();
  for (game::CommonBullet* bullet : b.NewBullets(Wizard::kMagicShot)) {
    degrees.push_back(bullet->Degree());
    EXPECT_FLOAT_EQ(bullet->first_speed, 7.0f);
    auto* shot = dynamic_cast<game::StopAndGotoTargetBullet*>(bullet);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->TargetPos().x, ground.x);
    EXPECT_EQ(shot->TargetPos().y, ground.y);
  }
  EXPECT_EQ(degrees, (std::vector<float>{66, 78, 90, 102, 114}));
  int steps = 2;
  while (w->Action() == Action::MagicAttack && steps < 400) {
    b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 1 + 121);
}

// Buff raises the aura at the wizard and queues its two popup lines in order.
TEST_F(GoblinWizardTest, BuffRaisesTheAuraAndQueuesItsTwoLines) {
  ASSERT_TRUE(b.Ready());
  Wizard* w = Standing();
  ASSERT_NE(w, nullptr);
  auto* popups = game::BattlePopupManager::Instance(*b.world);
  ASSERT_NE(popups, nullptr);
  const std::size_t before = popups->MessageQueue().size();
  Run(w, 11);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(b.Queued(), 1);
  const auto& queue = popups->MessageQueue();
  ASSERT_GE(queue.size(), before + 1);
  const std::string first = game::CommonMessage::Get(*b.world, Wizard::kMessageBuff);
  const std::string second = game::CommonMessage::Get(*b.world, Wizard::kMessageBuffEffect);
  EXPECT_EQ(first, "The Goblin Wizard casts a spell!");
  EXPECT_EQ(queue.back(), second);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(b.NewBullets(Wizard::kBuffAura).size(), 1u);
  EXPECT_EQ(w->GetMagicBuffState(), Wizard::MagicBuffState::Wait);
}

}  // namespace
