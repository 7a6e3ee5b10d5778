/*
 * Checks the panel that shows the familiar's name, level, HP and SP during a battle. The tests
 * write HP, SP, their maxima and the pinch flags straight into the familiar, run a frame so that
 * the panel picks them up, and compare its texts, gauge fills and ghost bars. The ghost bars need
 * a frame on the old value before the change, because they show what the panel held before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/BattleTsukaimaView.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "tests/battle/familiar/FamiliarBattleFixture.h"

namespace {

class BattleTsukaimaViewTest : public familiar_test::FamiliarBattle {
 protected:
  game::BattleTsukaimaView* view() { return game::BattleTsukaimaView::Instance(*world); }
};

TEST_F(BattleTsukaimaViewTest, BindsToTheBattlesFamiliarWithNameAndLevel) {
  StartBattle();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->Tsukaima(), familiar());
  EXPECT_EQ(view()->name->text, familiar()->MstTsukaimaRow()->name);
  EXPECT_EQ(view()->lv->text, "Lv." + std::to_string(familiar()->level_total));
  EXPECT_EQ(view()->hp, familiar()->HP);
  EXPECT_EQ(view()->sp, familiar()->SP);
}

TEST_F(BattleTsukaimaViewTest, NumbersAndGaugesFollowTheFamiliar) {
  StartBattle();
  struct Case {
    int hp, hp_max;
    bool pinch;
    const char* text;
    float fill;
  };
  // Fill is value over maximum: 30 / 120 = 0.25 and 90 / 120 = 0.75. A maximum of 0 must give an
  // empty gauge instead of a division by zero. Orange marks only the current value, not the
  // maximum.
  const Case cases[] = {
      {30, 120, true, "<color=orange>30</color>/120", 0.25f},
      {90, 120, false, "90/120", 0.75f},
      {0, 0, false, "0/0", 0.0f},
  };
  for (const Case& c : cases) {
    familiar()->HPMax = c.hp_max;
    familiar()->HP = c.hp;
    familiar()->isHPpinch = c.pinch;
    world->RunFrames(1);
    EXPECT_EQ(view()->hp_text->text, c.text);
    EXPECT_FLOAT_EQ(view()->hp_gauge->fill_amount, c.fill) << c.text;
  }
  familiar()->SPMax = 200;
  familiar()->SP = 40;
  familiar()->isSPpinch = true;
  world->RunFrames(1);
  EXPECT_EQ(view()->sp_text->text, "<color=orange>40</color>/200");
  EXPECT_FLOAT_EQ(view()->sp_gauge->fill_amount, 0.2f);
}

TEST_F(BattleTsukaimaViewTest, GhostBarsShowTheValueBeforeTheChangeThenFade) {
  StartBattle();
  familiar()->HPMax = 100;
  familiar()->HP = 80;
  familiar()->SPMax = 100;
  familiar()->SP = 100;
  // This frame lets the panel take in 80 and 100 as the values that the ghost bars show after the
  // drop.
  world->RunFrames(1);
  familiar()->HP = 50;
  familiar()->SP = 60;
  world->RunFrames(1);
  engine::Image* hp_ghost = view()->hp_gauge_damaged.Get();
  engine::Image* sp_ghost = view()->sp_gauge_damaged.Get();
  EXPECT_EQ(view()->prevHP, 80);
  EXPECT_FLOAT_EQ(hp_ghost->fill_amount, 0.8f);
  EXPECT_EQ(hp_ghost->color, game::BattleTsukaimaView::kGhostGrey);
  EXPECT_FLOAT_EQ(sp_ghost->fill_amount, 1.0f);
  // A second hit restarts the wait and keeps the value before it.
  world->RunFrames(30);
  familiar()->HP = 40;
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(hp_ghost->fill_amount, 0.5f);
  // This is 55 frames after the second hit but 86 after the first. The bar is still grey and
  // waiting, which shows that the second hit started the wait anew.
  world->RunFrames(55);
  EXPECT_EQ(hp_ghost->color, game::BattleTsukaimaView::kGhostGrey);
  EXPECT_TRUE(view()->IsGhostHPRunning());
  // The HP bar turns white at once at its last alpha above 0.
  world->RunFrames(10);
  EXPECT_FALSE(view()->IsGhostHPRunning());
  // The SP bar keeps its grey and loses 0.04 of alpha a frame to 0.
  EXPECT_FALSE(view()->IsGhostSPRunning());
  EXPECT_EQ(sp_ghost->color.a, 0.0f);
  EXPECT_EQ(sp_ghost->color.r, game::BattleTsukaimaView::kGhostGrey.r);
  EXPECT_EQ(hp_ghost->color.r, 1.0f);
  EXPECT_GT(hp_ghost->color.a, 0.0f);
  EXPECT_LT(hp_ghost->color.a, 0.003f);
}

TEST_F(BattleTsukaimaViewTest, SPGhostFadesOverTwentyFiveFramesAfterItsSecond) {
  StartBattle();
  familiar()->SPMax = 100;
  familiar()->SP = 100;
  world->RunFrames(1);
  familiar()->SP = 10;
  world->RunFrames(1);
  engine::Image* sp_ghost = view()->sp_gauge_damaged.Get();
  ASSERT_TRUE(world->RunUntil([&] { return sp_ghost->color.a < 1.0f; }, 120));
  // The wait above stops on the first frame whose alpha is below 1, so that frame already counts
  // as one. Losing 0.04 a frame, alpha goes from 1 to 0 in 25 frames. The limit of 100 ends the
  // loop if the fade never finishes.
  int fading = 1;
  while (view()->IsGhostSPRunning() && fading < 100) {
    world->RunFrames(1);
    ++fading;
  }
  EXPECT_EQ(fading, 25);
  EXPECT_EQ(sp_ghost->color.a, 0.0f);
}

}  // namespace
