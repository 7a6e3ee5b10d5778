#include <gtest/gtest.h>

#include <string>

#include "engine/codec/NumberFormat.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/ParamGetter.h"
#include "game/data/PlayerItemManager.h"
#include "game/menus/equipment/TsukaimaLvUpNeedItemView.h"
#include "game/menus/equipment/TsukaimaLvUpParamView.h"
#include "tests/menus/equipment/LvUpTestRig.h"

namespace {

using game::EquipmentLvUpTsukaima;
using State = game::EquipmentLvUpTsukaima::State;
constexpr int kOrb = game::PlayerItemManager::kExpOrbId;
constexpr int kTrainingStone = 2001;
constexpr const char* kVital = "Panel/VitalRow/ButtonVital";
constexpr const char* kVitalNeed = "Panel/VitalRow/Need";
constexpr const char* kLevelUp = "Panel/ButtonLevelUp";

class LvUpWindowTest : public ::testing::Test {
 protected:
  // The orbs one step from the level costs familiar 100 (experience rank 1).
  int OrbCost(int level) {
    const auto& tables = rig.w->State<game::MasterTables>();
    const auto* tsukaima = tables.Get<game::MstTsukaima>(100);
    return game::ParamGetter::Get(*rig.w, tables.Get<game::MstLvupExp>(tsukaima->exprank), level);
  }
  lvup_test::LvUpRig rig;
};

// A new save's cap level 0: the limit is the cap row of lv 0; two vital
// steps spend the orbs of level 0, then of level 1, from the working copy
// only; below level 5 the step needs no material; from 5 on one Training
// Stone; Reset gives back the saved levels and amounts.
TEST_F(LvUpWindowTest, PlansStepsOnAWorkingCopyAndResetDropsThePlan) {
  rig.Own(100, 0, 0, 0);
  rig.Hold(kOrb, 1000000);
  rig.Hold(kTrainingStone, 3);
  EquipmentLvUpTsukaima* window = rig.Open(100);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetState(), State::Controlable);
  EXPECT_EQ(window->LevelMax(), 50);
  ASSERT_NE(window->TsukaimaAnime(), nullptr);
  EXPECT_EQ(window->TsukaimaAnime()->parent(), rig.Find("Panel/TsukaimaRoot"));
  for (const char* row : {"VitalRow", "AttackRow", "DefenseRow"})
    EXPECT_EQ(rig.Text(std::string("Panel/") + row + "/Max"), "50") << row;
  EXPECT_FALSE(rig.Clickable(kLevelUp));
  EXPECT_EQ(rig.Text(std::string(kVitalNeed) + "/Active/Exp/Amount"), std::to_string(OrbCost(0)));
  EXPECT_FALSE(rig.Shown(std::string(kVitalNeed) + "/Active/Material"));

  rig.TapTimes(kVital, 2);
  EXPECT_EQ(window->LevelVital(), 2);
  EXPECT_EQ(window->LevelTotal(), 2);
  EXPECT_EQ(game::LvUpItemAmount(window->Items(), kOrb), 1000000 - OrbCost(0) - OrbCost(1));
  EXPECT_EQ(rig.Text("Panel/Items/Exp/Amount"), std::to_string(1000000 - OrbCost(0) - OrbCost(1)));
  EXPECT_EQ(rig.Text(std::string(kVitalNeed) + "/Active/Exp/Amount"), std::to_string(OrbCost(2)));
  EXPECT_FALSE(rig.Shown(std::string(kVitalNeed) + "/Active/Material"));
  EXPECT_TRUE(rig.Clickable(kLevelUp));
  EXPECT_EQ(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100)->level_vital, 0) << "nothing is applied yet";
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*rig.w, kOrb), 1000000);

  rig.TapTimes(kVital, 3);
  ASSERT_EQ(window->LevelVital(), 5);
  EXPECT_TRUE(rig.Shown(std::string(kVitalNeed) + "/Active/Material"));
  EXPECT_EQ(rig.Text(std::string(kVitalNeed) + "/Active/Material/Amount"), "1");
  rig.Tap(kVital);
  EXPECT_EQ(game::LvUpItemAmount(window->Items(), kTrainingStone), 2);

  rig.Tap("Panel/ButtonReset");
  EXPECT_EQ(window->LevelVital(), 0);
  EXPECT_EQ(window->LevelTotal(), 0);
  EXPECT_FALSE(window->IsChanged());
  EXPECT_EQ(game::LvUpItemAmount(window->Items(), kOrb), 1000000);
  EXPECT_EQ(game::LvUpItemAmount(window->Items(), kTrainingStone), 3);
  EXPECT_FALSE(rig.Clickable(kLevelUp));
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// A step is possible only while its cost is held: with orbs for one step, the
// second tap does nothing and the button is off.
TEST_F(LvUpWindowTest, AStepThatCannotBePaidIsOff) {
  rig.Own(100, 0, 0, 0);
  rig.Hold(kOrb, OrbCost(0) + OrbCost(1) - 1);
  EquipmentLvUpTsukaima* window = rig.Open(100);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(rig.Clickable(kVital));
  rig.Tap(kVital);
  EXPECT_FALSE(rig.Clickable(kVital));
  auto* need = rig.Find(kVitalNeed)->GetComponent<game::TsukaimaLvUpNeedItemView>();
  EXPECT_TRUE(need->IsShortage());
  EXPECT_EQ(rig.Find(std::string(kVitalNeed) + "/Active/Exp/Amount")->GetComponent<engine::Text>()->color,
            need->shortage_color);
  rig.Tap(kVital);
  EXPECT_EQ(window->LevelVital(), 1);
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// At the limit the step buttons are off; the cost view shows the summoner-level
// hint while some cap row allows more, else the maximum mark.
TEST_F(LvUpWindowTest, AtTheLimitTheCostViewShowsTheHintOrTheMaximum) {
  struct Case {
    int cap_level;
    int sub_level;
    int limit;
    bool hint;
  };
  const Case cases[] = {{0, 50, 50, true}, {5, 100, 100, false}};
  for (const Case& c : cases) {
    lvup_test::LvUpRig r;
    r.save().summonerData.levelTsukaimaLvCap = c.cap_level;
    r.Own(100, c.sub_level, c.sub_level, c.sub_level);
    r.Hold(kOrb, 100000000);
    r.Hold(kTrainingStone, 900);
    EquipmentLvUpTsukaima* window = r.Open(100);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LevelMax(), c.limit) << c.cap_level;
    for (const char* row : {"VitalRow", "AttackRow", "DefenseRow"}) {
      const std::string p = std::string("Panel/") + row;
      EXPECT_FALSE(r.Clickable(p + "/Button" + std::string(row).substr(0, std::string(row).size() - 3)))
          << row << " at " << c.sub_level;
      EXPECT_FALSE(r.Shown(p + "/Need/Active"));
      EXPECT_EQ(r.Shown(p + "/Need/DisActive/SummonerLv"), c.hint) << row;
      EXPECT_EQ(r.Shown(p + "/Need/DisActive/Max"), !c.hint) << row;
    }
    r.Tap(kVital);
    EXPECT_EQ(window->LevelVital(), c.sub_level);
  }
}

// The planned values are in the rise colour only where they rise; the
// defences have one decimal.
TEST_F(LvUpWindowTest, PlannedStatsShowWhatRises) {
  rig.Own(100, 0, 0, 0);
  rig.Hold(kOrb, 1000000);
  ASSERT_NE(rig.Open(100), nullptr);
  rig.TapTimes(kVital, 3);
  auto* after = rig.Find("Panel/After")->GetComponent<game::TsukaimaLvUpParamView>();
  ASSERT_NE(after, nullptr);
  const game::UserTsukaima* saved = game::TsukaimaManager::GetUserTsukaima(*rig.w, 100);
  game::UserTsukaima planned = *saved;
  planned.level_vital = 3;
  EXPECT_EQ(after->hp->text, std::to_string(game::TsukaimaManager::GetMaxHP(*rig.w, &planned)));
  EXPECT_EQ(after->hp->color, after->lv_up_color);
  EXPECT_EQ(after->lv->text, "3");
  EXPECT_EQ(after->lv->color, after->lv_up_color);
  EXPECT_EQ(after->lv_vital->text, "3");
  EXPECT_EQ(after->lv_vital->color, after->lv_up_color);
  EXPECT_EQ(after->lv_attack->color, after->def_lv_button_text_color);
  EXPECT_EQ(after->sp->color, after->def_color);
  EXPECT_EQ(after->atk_p->color, after->def_color);
  EXPECT_EQ(after->def_p->color, after->def_color);
  EXPECT_EQ(after->def_p->text,
            engine::FormatNumber("{0:0.0}", game::TsukaimaManager::GetMaxPDef(*rig.w, saved)));
  EXPECT_NE(after->def_p->text.find('.'), std::string::npos);
}

// A window for a familiar the save does not hold stays in None: its buttons
// do nothing and only closing works, which calls back once.
TEST_F(LvUpWindowTest, AFamiliarNotOwnedOnlyCloses) {
  rig.Hold(kOrb, 1000000);
  EquipmentLvUpTsukaima* window = rig.Open(200);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetState(), State::None);
  window->OnClickVital();
  window->OnClickLvUp();
  EXPECT_EQ(window->LevelVital(), 0);
  EXPECT_EQ(window->GetState(), State::None);
  rig.Tap("Panel/ButtonCancel");
  EXPECT_EQ(window->GetState(), State::End);
  ASSERT_TRUE(rig.w.Until([&] { return !rig.window_object; }, 60));
  EXPECT_EQ(rig.callbacks, 1);
}

// Consume takes what a cost says even past zero, and says so.
TEST_F(LvUpWindowTest, ConsumingMoreThanHeldIsLogged) {
  rig.Own(100, 0, 0, 0);
  rig.Hold(kOrb, 5);
  EquipmentLvUpTsukaima* window = rig.Open(100);
  ASSERT_NE(window, nullptr);
  game::LvUpItems cost;
  cost.Set(kOrb, 7);
  window->Consume(cost);
  EXPECT_EQ(game::LvUpItemAmount(window->Items(), kOrb), -2);
  EXPECT_EQ(rig.w.world.log.Errors(), 1);
  EXPECT_TRUE(rig.w.world.log.Contains("消費するアイテムのほうがおおい！"));
}

}  // namespace
