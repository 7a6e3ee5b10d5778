/*
 * Checks the familiar inside a running battle: the motion queued after a hit, the materials for
 * buff, poison and invincibility, HP kept in proportion when its maximum changes, full recovery,
 * the ways out of a stun, and a load that fails. Tests that fight add their own attack and buff
 * rows, start the battle and wait until hits count, then call the familiar directly and read its
 * animator, counters and controls. Cases of one test share one battle, so what a case leaves
 * behind has to be cleared or overwritten for the next, and a case that kills comes last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/data/GlobalData.h"
#include "game/enemies/EnemyFactory.h"
#include "tests/battle/familiar/FamiliarBattleFixture.h"

namespace {

using familiar_test::AnimeType;
using familiar_test::FamiliarState;
using ShieldState = game::BattleMagicShieldController::State;

constexpr int kHit = 990001;
constexpr int kRecoverAll = 990002;
constexpr int kBuffGroup = 9901;   // one Buff row on physical attack
constexpr int kMaxHPGroup = 9902;  // a Buff row multiplying the HP maximum by 1.5

class BattleTsukaimaObjectTest : public familiar_test::FamiliarBattle {
 protected:
  // The rows go in before StartBattle, so the battle starts with them in its tables.
  void StartWithRows() {
    AddRows("MstAttack", {AttackRow(kHit, 1, 10), AttackRow(kRecoverAll, 7, 0)});
    // The first buff runs 600 steps, far longer than the 90 steps its material is worn, so a
    // change of material at step 90 comes from the material's own count. The second runs only 30
    // steps, so a test can see both its start and its end.
    AddRows("MstBuffDebuff", {{{"id", 990001},
                               {"mst_id", 990001},
                               {"group_id", kBuffGroup},
                               {"type", 1},
                               {"calcType", 1},
                               {"paramType", 3},
                               {"efficient", 5.0},
                               {"activeFrame", 600}},
                              {{"id", 990002},
                               {"mst_id", 990002},
                               {"group_id", kMaxHPGroup},
                               {"type", 1},
                               {"calcType", 2},
                               {"paramType", 1},
                               {"efficient", 1.5},
                               {"activeFrame", 30}}});
    StartBattle();
    // Past the opening window in which attacks cannot reach the familiar.
    world->RunFixedSteps(61);
  }
  game::EnemyFactory* factory() { return game::EnemyFactory::Instance(*world); }
  // Without a material this gives an empty string, so a comparison fails as a normal check instead
  // of reading through null.
  std::string Shader() {
    const engine::Material* m = anime()->GetMaterial();
    return m ? m->shader : "";
  }
};

// ---- Damage motion ----------------------------------------------------------

TEST_F(BattleTsukaimaObjectTest, HitPlaysDamageThenTheFollowUpOfItsCondition) {
  StartWithRows();
  struct Case {
    const char* what;
    int hp_before;  // of an HPMax of 100; the hit takes 10
    bool poison, paralyse, stun;
    AnimeType follow_up;
  };
  // Each hit takes 10. From 100 the familiar keeps 90 and goes back to Idle unless a bad status or
  // a stun asks for PinchIdle; from 35 it keeps 25 of 100, which is low enough for PinchIdle by
  // itself; from 10 it reaches 0 and loses.
  const Case cases[] = {
      {"healthy", 100, false, false, false, AnimeType::Idle},
      {"poisoned", 100, true, false, false, AnimeType::PinchIdle},
      {"paralysed", 100, false, true, false, AnimeType::PinchIdle},
      {"into pinch", 35, false, false, false, AnimeType::PinchIdle},
      {"stunned", 100, false, false, true, AnimeType::PinchIdle},
      {"killed", 10, false, false, false, AnimeType::Lose},
  };
  for (const Case& c : cases) {
    game::BattleTsukaimaObject* f = familiar();
    f->HPMax = 100;
    f->HP = c.hp_before;
    // The pinch flag, poison and paralysis of the previous case would also choose PinchIdle, so
    // they are cleared before this case sets its own.
    f->isHPpinch = false;
    f->EndBadStatusPoison();
    f->EndBadStatusParalyze();
    if (c.poison) f->StartBadStatusPoison();
    if (c.paralyse) f->StartBadStatusParalyze();
    if (c.stun) f->Stun();
    f->Damage(Bullet(kHit));
    // No step has run since HP was set, so poison cannot have ticked and the difference is the hit
    // alone.
    EXPECT_EQ(f->HP, c.hp_before - 10) << c.what;
    EXPECT_EQ(anime()->NowType, AnimeType::Damage) << c.what;
    EXPECT_EQ(anime()->CurrentAnime()->CurrentState(), "Damage") << c.what;
    // The follow-up is queued by the hit itself, while the damage motion is still playing. Exactly
    // one entry is expected, because that entry decides what plays next.
    ASSERT_EQ(anime()->StackAnimes(), std::vector<AnimeType>{c.follow_up}) << c.what;
    ASSERT_TRUE(world->RunUntil([&] { return anime()->NowType != AnimeType::Damage; }, 120)) << c.what;
    EXPECT_EQ(anime()->NowType, c.follow_up) << c.what;
    if (c.follow_up == AnimeType::Lose) {
      EXPECT_EQ(f->State(), FamiliarState::DEAD);
      break;  // the battle is lost
    }
    // The resets at the top of the loop do not end a stun. Starting magic does, and ending the
    // magic straight away leaves the familiar ready for the next case; the comma keeps both calls
    // under the if.
    if (f->State() == FamiliarState::STUN) f->StartMagic(), f->EndMagic();
  }
}

// ---- Status colouring -------------------------------------------------------

TEST_F(BattleTsukaimaObjectTest, BuffWearsItsMaterialFor90StepsThenTheNextThatApplies) {
  // The order of precedence shows in the two cases: a buff covers poison while its count runs, and
  // afterwards poison shows again if it is still active, otherwise the default material.
  StartWithRows();
  struct Case {
    bool poisoned;
    const char* after;
  };
  for (const Case c : {Case{false, "Sprites/Default"}, Case{true, "Sprites/Poison"}}) {
    game::BattleTsukaimaObject* f = familiar();
    f->HP = f->HPMax = 100000;  // poison ticks cannot end the battle here
    if (c.poisoned) {
      // Under poison the glow follows the poison counter over one pass of the curve.
      f->StartBadStatusPoison();
      EXPECT_EQ(Shader(), "Sprites/Poison");
      world->RunFixedSteps(20);
      // The -1 is the fallback for a material without the glow property, so a missing property
      // cannot pass for a real value. The check for a glow above 0 also rules out both sides
      // agreeing on 0.
      const float glow = anime()->GetMaterial()->GetFloat(game::EnemyFactory::kBadStatusGlowProperty, -1);
      EXPECT_FLOAT_EQ(glow, factory()->GetBadStatusFade(f->badStatusCntPoison));
      EXPECT_GT(glow, 0.0f);
    }
    f->SetBuff(kBuffGroup);
    EXPECT_EQ(Shader(), "Sprites/Buff");
    // The second case sets the buff again while the first one's 600 steps are still running, and
    // the count must start from 90 again.
    EXPECT_EQ(f->BuffCnt(), 90);
    // After 89 steps the buff material is still on; the 90th step takes it off. Checking both
    // sides of the change pins the count exactly.
    world->RunFixedSteps(89);
    EXPECT_EQ(Shader(), "Sprites/Buff") << c.after;
    world->RunFixedSteps(1);
    EXPECT_EQ(Shader(), c.after);
    world->RunFixedSteps(7);
    // Every sprite of the model wears it.
    for (const auto& s : anime()->all_sprites) EXPECT_EQ(s->material.shader, c.after);
    // Ending the poison changes the material within the call, without waiting for a step.
    if (c.poisoned) {
      f->EndBadStatusPoison();
      EXPECT_EQ(Shader(), "Sprites/Default");
    }
  }
}

// With 50 of 100, the maximum becomes 150 and HP 50 * 150 / 100 = 75; when the buff ends, 75 * 100
// / 150 gives 50 again. The rescale on the way in happens inside SetBuff, since no step runs
// before the check.
TEST_F(BattleTsukaimaObjectTest, MaxHPBuffRescalesHPToKeepTheGaugesRatio) {
  StartWithRows();
  struct Case {
    int hp, hp_max, while_buffed, after;
  };
  // A maximum of 0 or less has no ratio: the value is kept.
  for (const Case c : {Case{50, 100, 75, 50}, Case{50, 0, 50, 50}}) {
    game::BattleTsukaimaObject* f = familiar();
    f->HPMax = c.hp_max;
    f->HP = c.hp;
    f->SetBuff(kMaxHPGroup);
    // Integer arithmetic matches the factor 1.5 here: 100 gives 150, and 0 stays 0.
    EXPECT_EQ(f->GetHPMax(), c.hp_max * 3 / 2);
    EXPECT_EQ(f->HP, c.while_buffed) << c.hp_max;
    world->RunFixedSteps(40);  // the buff ends after 30 steps
    EXPECT_EQ(f->GetHPMax(), c.hp_max);
    EXPECT_EQ(f->HP, c.after) << c.hp_max;
  }
}

TEST_F(BattleTsukaimaObjectTest, RatioRescaleTruncatesAndKeepsTheValueWithoutAMaximum) {
  struct Case {
    int now, before, after, expected;
  };
  // The result is now * after / before with the fraction dropped: 1 of 3 rescaled to 2 is 0.67 and
  // gives 0, and 7 of 10 rescaled to 15 is 10.5 and gives 10. With a previous maximum of 0 or -5
  // there is nothing to divide by, so 50 stays 50.
  for (const Case c : {Case{50, 100, 150, 75}, Case{1, 3, 2, 0}, Case{7, 10, 15, 10}, Case{50, 0, 150, 50},
                       Case{50, -5, 150, 50}})
    EXPECT_EQ(game::BattleTsukaimaObject::GetValueFromBeforeAfterRatio(c.now, c.before, c.after), c.expected)
        << c.now << "/" << c.before << " to " << c.after;
}

// ---- Recoveries reaching the controls ---------------------------------------

TEST_F(BattleTsukaimaObjectTest, AllRecoveryFillsTheArrowsAndEndsAShieldRecoveryAtTheNextStep) {
  StartWithRows();
  // The shield has to be waiting in its broken state first, otherwise finding it in Standby later
  // would not show that the recovery ended the wait.
  scene()->ShieldBreak();
  ASSERT_TRUE(
      world->RunUntil([&] { return player()->ShieldController()->state() == ShieldState::BrokenWait; }, 90));
  // Starting from level 1 makes the jump to the maximum below visible.
  EXPECT_EQ(player()->ArrowController()->ArrowLv(), 1);
  familiar()->HP = 1;
  familiar()->RecoverALL(Bullet(kRecoverAll));
  EXPECT_EQ(player()->ArrowController()->ArrowLv(), game::BattleMagicArrowController::ArrowLvMax);
  EXPECT_EQ(familiar()->HP, familiar()->GetHPMax());
  EXPECT_TRUE(familiar()->MutekiStartFlag());
  // Arrows and HP are filled inside the call, but the shield only takes up the recovery in its own
  // step, so it is still waiting here and in Standby one step later.
  EXPECT_EQ(player()->ShieldController()->state(), ShieldState::BrokenWait);
  world->RunFixedSteps(1);
  EXPECT_EQ(player()->ShieldController()->state(), ShieldState::Standby);
  // The invincibility starts at the familiar's next controllable step.
  EXPECT_EQ(familiar()->State(), FamiliarState::APPEAR);
  EXPECT_EQ(Shader(), "Sprites/Muteki");
}

// ---- Stun -------------------------------------------------------------------

TEST_F(BattleTsukaimaObjectTest, EveryWayOutOfAStunPutsTheShakeOffsetBack) {
  StartWithRows();
  struct Case {
    const char* how;
    FamiliarState after;
  };
  const Case cases[] = {
      {"stun runs out", FamiliarState::CONTROLABLE},
      {"magic", FamiliarState::MAGIC},
      {"revive", FamiliarState::APPEAR},
      {"death", FamiliarState::DEAD},  // last: the battle is lost
  };
  for (const Case& c : cases) {
    game::BattleTsukaimaObject* f = familiar();
    f->Stun();
    EXPECT_EQ(anime()->NowType, AnimeType::PinchIdle) << c.how;
    // Seven steps bring the shake to an offset other than 0. This is asserted because an offset of
    // 0 after the stun would prove nothing if the shake had never moved it.
    world->RunFixedSteps(7);
    ASSERT_NE(StunOffset(), 0.0f) << c.how;
    const std::string how = c.how;
    if (how == "stun runs out") {
      // With the 7 steps above this makes 120, and the stun still holds; the single step after it
      // is the 121st.
      world->RunFixedSteps(113);
      EXPECT_EQ(f->State(), FamiliarState::STUN);  // its 121st step ends it
      world->RunFixedSteps(1);
    } else if (how == "magic") {
      f->StartMagic();
    } else if (how == "revive") {
      f->ContinueRecoverALL();
    } else {
      // HP 10 less a hit of 10 is 0, so the familiar dies while still stunned and shaking.
      f->HP = 10;
      f->Damage(Bullet(kHit));
    }
    EXPECT_EQ(f->State(), c.after) << c.how;
    EXPECT_EQ(StunOffset(), 0.0f) << c.how;
    EXPECT_EQ(f->StunCount(), 0) << c.how;
    // The shadow has to sit at the familiar's own position again, with no shake left in it.
    EXPECT_EQ(f->GetShadowPosition(), f->GetGlobalPosition()) << c.how;
    // Magic and the invincibility after a revive are ended here so that the next case can stun the
    // familiar from an ordinary state.
    if (c.after == FamiliarState::MAGIC) f->EndMagic();
    if (c.after == FamiliarState::APPEAR) f->EndMuteki();
  }
}

// ---- Loading ----------------------------------------------------------------

TEST_F(BattleTsukaimaObjectTest, FamiliarMissingFromTheSaveFailsTheLoadAndTheBattleLeaves) {
  // StartBattle is not used because it waits for a controllable battle, which a failed load never
  // reaches. The request is made first and the save emptied before any frame runs, so the load
  // finds the familiar missing.
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  // The loadout stays; the familiar it names is gone from the save.
  auto& owned = world->State<game::GlobalData>().SaveData.tsukaimaData.userTsukaimas;
  ASSERT_TRUE(owned.has_value());
  owned->clear();
  ASSERT_TRUE(world->RunUntil(
      [&] {
        // The manager may not exist yet in the first frames, so null counts as not failed yet and
        // the wait goes on.
        auto* m = game::BattleTsukaimaManager::Instance(*world);
        return m != nullptr && m->IsLoadFailed();
      },
      600));
  const auto* manager = game::BattleTsukaimaManager::Instance(*world);
  // A failed load must not also report itself finished, or code waiting for the finish would go on
  // with an empty list.
  EXPECT_FALSE(manager->IsLoadFinishTsukaima());
  EXPECT_TRUE(manager->TsukaimaList().empty());
  world->RunFrames(2);
  // After two frames the scene may be on its way out or already at its end; both count as leaving.
  EXPECT_TRUE(scene()->State() == game::Scene_Battle::STATE::TOEND ||
              scene()->State() == game::Scene_Battle::STATE::END);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "is not in the save"));
}

}  // namespace
