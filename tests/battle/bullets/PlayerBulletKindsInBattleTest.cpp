/*
 * Checks the player's sword, arrow and shield bullets inside a started battle, where controls,
 * factory and familiar act on one another. Each test starts the battle, then drives it by touch
 * input, by calls on the controls, or by hits handed straight to a bullet or the familiar. Results
 * that take several frames are awaited with a frame limit, so a state that never comes fails the
 * test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/PlayerArrowBullet.h"
#include "game/battle/bullets/PlayerSwordBullet.h"
#include "game/battle/bullets/ShieldBullet.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/data/SaveRecords.h"
#include "tests/battle/familiar/FamiliarBattleFixture.h"

using game::BulletObject;
using game::PlayerArrowBullet;
using game::ShieldBullet;
using nlohmann::json;
using ArrowState = PlayerArrowBullet::ArrowState;
using BulletState = BulletObject::BulletObjectState;

namespace {

// ---- In the demo battle, with the real controls ------------------------------------

class PlayerBulletKindsInBattle : public familiar_test::FamiliarBattle {
 protected:
  engine::Input& input() { return engine::Input::Of(*world); }
  game::BattleMagicArrowController* arrows() { return player()->ArrowController(); }
  game::BattleMagicShieldController* shield() { return player()->ShieldController(); }
  std::vector<PlayerArrowBullet*> Arrows() {
    std::vector<PlayerArrowBullet*> out;
    // The cast drops null entries and other kinds of bullet. An arrow in END has finished but
    // waits for a later step to return it, so it no longer counts as in flight.
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (auto* a = dynamic_cast<PlayerArrowBullet*>(b.Get()); a && a->state != BulletState::END)
        out.push_back(a);
    return out;
  }
};

TEST_F(PlayerBulletKindsInBattle, EverySwordHitChargesTheArrowsByTheSwordsRow) {
  StartBattle();
  struct Case {
    int sword_id;
    int charge_per_hit;  // add_charge of the sword's row
  };
  for (const Case c : {Case{1001, 10}, Case{1002, 15}}) {
    game::PlayerEquipment set;
    set.m_SwordMstId = c.sword_id;
    // Only the equipped sword changes between the cases; the bullet is 1000 both times, so a
    // different charge can come only from the sword's row.
    player()->InitEquips(&set);
    // Charge carries over from the first case, so the gain is measured as a difference.
    const int before = arrows()->Charge();
    BulletObject* b = game::BulletFactory::Instance(*world)->Create(1000, 0, 0, 0, familiar(), nullptr, 0);
    ASSERT_NE(dynamic_cast<game::PlayerSwordBullet*>(b), nullptr);
    // Pierce is called directly in place of two enemy hits: the gain must be 20 for sword 1001 and
    // 30 for 1002.
    b->Pierce();
    b->Pierce();
    EXPECT_EQ(arrows()->Charge() - before, 2 * c.charge_per_hit) << c.sword_id;
    EXPECT_EQ(b->pierceCount, 2);
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(PlayerBulletKindsInBattle, ShotArrowsTakeTheirAimWaitAndStopFromTheControl) {
  input().SetScreenSize(720, 1280);
  StartBattle();
  arrows()->ChargeAttack(999999);
  input().Press(0, {360, 640});
  ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120));
  input().Move(0, {410, 840});
  world->RunFrames(2);
  // The aim is read while the control is still active, two frames after the move, and kept to
  // compare with the arrows once the release has ended the aiming.
  const engine::Vec3 aim = arrows()->Pos();
  input().Release(0);
  ASSERT_TRUE(world->RunUntil([&] { return !arrows()->IsActive(); }, 10));
  const auto shot = Arrows();
  ASSERT_EQ(shot.size(), 4u);
  for (std::size_t i = 0; i < shot.size(); ++i) {
    const int n = static_cast<int>(i);
    // The index serves as the shot number, so this relies on list order. Waits run 0, 8, 16, 24
    // and stops 42, 34, 26, 18: each pair adds up to 42, so a later arrow stops for less time.
    EXPECT_EQ(shot[i]->WaitFrame(), n * 8) << i;
    EXPECT_EQ(shot[i]->StopFrameTotal(), 10 + (4 - n) * 8) << i;
    EXPECT_FLOAT_EQ(shot[i]->DestX(), aim.x) << i;
    EXPECT_FLOAT_EQ(shot[i]->DestY(), aim.y) << i;
  }
  // The last arrow has the longest wait, 24 frames.
  PlayerArrowBullet* last = shot.back();
  ASSERT_TRUE(world->RunUntil([&] { return last->GetArrowState() == ArrowState::STOP; }, 120));
  EXPECT_FLOAT_EQ(last->x, aim.x);
  EXPECT_FLOAT_EQ(last->y, aim.y);
  ASSERT_TRUE(world->RunUntil([&] { return Arrows().empty(); }, 200));
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(PlayerBulletKindsInBattle, ShieldButtonRaisesTheFamiliarsShieldAboveIt) {
  input().SetScreenSize(720, 1280);
  StartBattle();
  input().Press(0, {360, 110});
  ASSERT_TRUE(world->RunUntil([&] { return shield()->ShieldBullet() != nullptr; }, 10));
  auto* raised = dynamic_cast<ShieldBullet*>(shield()->ShieldBullet());
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(familiar()->shield.Get(), raised);
  world->RunFixedSteps(2);
  EXPECT_FLOAT_EQ(raised->x, familiar()->x);
  EXPECT_FLOAT_EQ(raised->y, familiar()->y + ShieldBullet::kAboveAuthor);
  input().Release(0);
  // The raised pointer is still read after this, which works because a finished bullet is kept by
  // the factory for reuse.
  ASSERT_TRUE(world->RunUntil([&] { return familiar()->shield.Get() == nullptr; }, 10));
  EXPECT_EQ(shield()->state(), game::BattleMagicShieldController::State::Standby);
  EXPECT_NE(raised->state, BulletState::CONTROLABLE);
}

// With the shield up at SP 10 a hit costs SP: 9 leaves 1 and counts a use,
// 10 breaks the shield, stuns the familiar and starts the recovery.
TEST_F(PlayerBulletKindsInBattle, ShieldHitsCostSPAndTheLastPointBreaksIt) {
  AddRows("MstAttack", json::array({AttackRow(9109, 1, 9), AttackRow(9110, 1, 10)}));
  StartBattle();
  const int errors = world.log.Errors();  // the two test rows have no bullet templates
  using ShieldState = game::BattleMagicShieldController::State;
  struct Case {
    int attack_id;
    int sp_after;
    int uses;
    bool breaks;
  };
  // The breaking case must come last: it leaves the shield in Break, and the recovery checks after
  // the loop go on from there.
  for (const Case c : {Case{9109, 1, 1, false}, Case{9110, 0, 0, true}}) {
    familiar()->SPMax = 10;
    familiar()->SP = 10;
    familiar()->shieldUseCount = 0;
    // The first case raises the shield; the second finds it still Active and only has its numbers
    // reset.
    if (shield()->state() != ShieldState::Active) shield()->OnActiveShield();
    ASSERT_EQ(shield()->state(), ShieldState::Active) << c.attack_id;
    world->RunFixedSteps(1);
    ASSERT_NE(familiar()->shield.Get(), nullptr) << c.attack_id;
    familiar()->Damage(Bullet(c.attack_id));
    EXPECT_EQ(familiar()->SP, c.sp_after) << c.attack_id;
    EXPECT_EQ(familiar()->shieldUseCount, c.uses) << c.attack_id;
    EXPECT_EQ(familiar()->State() == familiar_test::FamiliarState::STUN, c.breaks) << c.attack_id;
    EXPECT_EQ(shield()->state(), c.breaks ? ShieldState::Break : ShieldState::Active) << c.attack_id;
    EXPECT_EQ(scene()->State() == game::Scene_Battle::STATE::SHIELDBREAK, c.breaks) << c.attack_id;
  }
  ASSERT_TRUE(world->RunUntil([&] { return familiar()->shield.Get() == nullptr; }, 60));
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 120));
  // Read before the recovery ends, as the value SP must reach by Standby. It has to be above 0, or
  // an SP left at 0 by the break would pass too.
  const int recovered = shield()->RecoveryMaxSP();
  EXPECT_GT(recovered, 0);
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::Standby; }, 1200));
  EXPECT_EQ(familiar()->SP, recovered);
  EXPECT_EQ(world.log.Errors(), errors);
}

}  // namespace
