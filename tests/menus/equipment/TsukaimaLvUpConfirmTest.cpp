#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/equipment/ConsumeItemParamView.h"
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"
#include "game/menus/equipment/TsukaimaLvUpDirection.h"
#include "tests/menus/equipment/LvUpTestRig.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace {

using game::DialogBase;
using game::EquipmentLvUpTsukaima;
using State = game::EquipmentLvUpTsukaima::State;
using game::TsukaimaLvUpConfirmDialog;
constexpr int kOrb = game::PlayerItemManager::kExpOrbId;
constexpr int kTrainingStone = 2001;
constexpr int kEmberCrystal = 2101;  // familiar 100's own-type material (level 10)

// A familiar at vital 4 with plenty of orbs: a plan of 7 vital steps spends
// orbs, Training Stones (levels 5 to 9) and one Ember Crystal (level 10).
class LvUpConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Analytics::Replace(*rig.w, std::make_unique<testing_support::RecordingAnalytics>(events));
    rig.Own(100, 4, 0, 0);
    rig.Hold(kOrb, 1000000);
    rig.Hold(kTrainingStone, 10);
    rig.Hold(kEmberCrystal, 2);
    rig.Hold(2002, 4);  // held, unchanged by the plan: no row
    rig.w.Preload(EquipmentLvUpTsukaima::kSoundLvUp1);
    rig.w.Preload(EquipmentLvUpTsukaima::kSoundLvUp2);
    window = rig.Open(100);
    ASSERT_NE(window, nullptr);
  }
  // Plans the steps and taps Level Up; the confirmation as it arrives.
  TsukaimaLvUpConfirmDialog* Confirm(int vital_steps) {
    rig.TapTimes("Panel/VitalRow/ButtonVital", vital_steps);
    rig.Tap("Panel/ButtonLevelUp");
    EXPECT_EQ(window->GetState(), State::Other);
    engine::SceneObject* o = nullptr;
    EXPECT_TRUE(rig.w.Until([&] { return (o = rig.w->Find("TsukaimaLvUpConfirmDialog")) != nullptr; }, 10));
    dialog_object = engine::Ref<engine::SceneObject>(o);
    return o != nullptr ? o->GetComponent<TsukaimaLvUpConfirmDialog>() : nullptr;
  }
  bool WaitOpen(TsukaimaLvUpConfirmDialog* d) {
    return rig.w.Until([&] { return d->State() == DialogBase::STATE::WAIT; }, 60);
  }
  void TapAnswer(bool yes) {
    engine::SceneObject* o = dialog_object.Get();
    ASSERT_NE(o, nullptr);
    rig.w.Tap(*o->Find(yes ? "Panel/ButtonYes" : "Panel/ButtonNo"));
  }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t.Get()->text : "<unset>"; }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : events)
      if (e.first == name) ++n;
    return n;
  }

  testing_support::AnalyticsEvents events;
  lvup_test::LvUpRig rig;
  EquipmentLvUpTsukaima* window = nullptr;
  engine::Ref<engine::SceneObject> dialog_object;
};

// The confirmation names the familiar, both totals, the orbs and every
// material the plan changes (each with its owned amount and what is left).
TEST_F(LvUpConfirmTest, ConfirmationShowsTheTotalsTheOrbsAndEachChangedMaterial) {
  TsukaimaLvUpConfirmDialog* d = Confirm(7);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->tsukaima_name), "Tower");
  EXPECT_EQ(Text(d->tsukaima_lv_before), "4");
  EXPECT_EQ(Text(d->tsukaima_lv_after), "11");
  const int orbs_left = game::LvUpItemAmount(window->Items(), kOrb);
  EXPECT_LT(orbs_left, 1000000);
  EXPECT_EQ(Text(d->exp_consume->before_amount), "1000000");
  EXPECT_EQ(Text(d->exp_consume->after_amount), std::to_string(orbs_left));
  ASSERT_EQ(d->ConsumeItems().size(), 2u);
  struct Row {
    int item;
    const char* before;
    const char* after;
  };
  const Row rows[] = {{kTrainingStone, "10", "5"}, {kEmberCrystal, "2", "1"}};
  for (std::size_t i = 0; i < 2; ++i) {
    game::ConsumeItemParamView* v = d->ConsumeItems()[i].Get();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(v->before_amount), rows[i].before) << rows[i].item;
    EXPECT_EQ(Text(v->after_amount), rows[i].after) << rows[i].item;
  }
  EXPECT_FALSE(d->item_source->activeSelf());
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// An answer during the opening is ignored; of two yeses one counts. The plan
// is applied and saved, both sounds play, the level-up event is sent, the
// effect shows both totals and goes 5 s later; one frame after it started
// the window takes input again at the new levels with the plan cleared.
TEST_F(LvUpConfirmTest, AcceptedPlanIsAppliedSavedAndCelebrated) {
  TsukaimaLvUpConfirmDialog* d = Confirm(3);
  ASSERT_NE(d, nullptr);
  d->OnButtonResult(true);
  EXPECT_EQ(d->State(), DialogBase::STATE::OPEN) << "an answer during the opening is ignored";
  ASSERT_TRUE(WaitOpen(d));
  const int orbs_left = game::LvUpItemAmount(window->Items(), kOrb);
  d->OnButtonResult(true);
  d->OnButtonResult(true);
  int sounds1 = 0, sounds2 = 0;
  engine::SceneObject* effect = nullptr;
  ASSERT_TRUE(rig.w.Until(
      [&] {
        sounds1 += rig.w.Queued(EquipmentLvUpTsukaima::kSoundLvUp1, game::Snd::CH::SE_ONESHOT);
        sounds2 += rig.w.Queued(EquipmentLvUpTsukaima::kSoundLvUp2, game::Snd::CH::SE_ONESHOT);
        return (effect = rig.w->Find("TsukaimaLvUpDirection")) != nullptr;
      },
      90));
  EXPECT_FALSE(dialog_object) << "the confirmation is gone";
  EXPECT_EQ(sounds1, 1);
  EXPECT_EQ(sounds2, 1);
  EXPECT_EQ(Events("tsukaima_levelup_000100"), 1);
  const game::UserTsukaima* u = game::TsukaimaManager::GetUserTsukaima(*rig.w, 100);
  EXPECT_EQ(u->level_vital, 7);
  EXPECT_EQ(u->level, 7);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*rig.w, kOrb), orbs_left);
  game::SaveData disk(*rig.w);
  disk.Load();
  ASSERT_NE(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100), nullptr);
  bool saved = false;
  for (const auto& t : game::ListOrEmpty(disk.tsukaimaData.userTsukaimas))
    if (t.mst_id == 100) saved = t.level_vital == 7;
  EXPECT_TRUE(saved) << "the level-up is in the save file";

  auto* direction = effect->GetComponent<game::TsukaimaLvUpDirection>();
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(Text(direction->level_before), "4");
  EXPECT_EQ(Text(direction->level_after), "7");
  // The window returned to its controls one frame after the effect began.
  EXPECT_EQ(window->GetState(), State::Controlable);
  EXPECT_EQ(window->LevelVital(), 7);
  EXPECT_FALSE(window->IsChanged());
  EXPECT_FALSE(rig.Clickable("Panel/ButtonLevelUp"));
  const engine::Ref<engine::SceneObject> effect_ref(effect);
  rig.w.Frames(60 * 5 - 10);
  EXPECT_TRUE(effect_ref) << "still shown just before 5 s";
  rig.w.Frames(20);
  EXPECT_FALSE(effect_ref) << "gone 5 s after it started";
  EXPECT_EQ(rig.w.world.log.Errors(), 0);
}

// No keeps the plan; the window takes input again.
TEST_F(LvUpConfirmTest, DeclinedPlanStays) {
  TsukaimaLvUpConfirmDialog* d = Confirm(2);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitOpen(d));
  TapAnswer(false);
  ASSERT_TRUE(rig.w.Until([&] { return window->GetState() == State::Controlable; }, 60));
  EXPECT_EQ(window->LevelVital(), 6);
  EXPECT_TRUE(window->IsChanged());
  EXPECT_EQ(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100)->level_vital, 4);
}

// Orbs taken from the save between the plan and the answer: LevelUp refuses,
// nothing is taken, the error is logged and the data-error notice opens; its
// OK leads back to the title.
TEST_F(LvUpConfirmTest, APlanTheSaveCanNoLongerPayOpensTheDataErrorNotice) {
  TsukaimaLvUpConfirmDialog* d = Confirm(3);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitOpen(d));
  rig.save().itemData.SearchItem(kOrb)->amount = 10;
  TapAnswer(true);
  auto* host = game::DialogRoot::Instance(*rig.w);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(rig.w.Until([&] { return rig.w.world.log.Contains("レベルアップ失敗"); }, 60));
  EXPECT_EQ(window->GetState(), State::Other);
  EXPECT_EQ(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100)->level_vital, 4);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*rig.w, kOrb), 10);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*rig.w, kTrainingStone), 10);
  EXPECT_EQ(rig.w->Find("TsukaimaLvUpDirection"), nullptr);
  ASSERT_EQ(host->OpenCount(), 1);
  auto* notice = host->object().children().back()->GetComponent<game::Dialog_OK>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(rig.w.Until([&] { return notice->State() == DialogBase::STATE::WAIT; }, 60));
  notice->OnButtonOK();
  EXPECT_TRUE(rig.w.Until([&] { return rig.w->CurrentSceneName() == "Scene_Title"; }, 240));
}

// Closing is final: a yes given after Cancel, while the confirmation was
// still open, applies nothing, saves nothing and opens no effect.
TEST_F(LvUpConfirmTest, AnAnswerAfterCancelDoesNothing) {
  TsukaimaLvUpConfirmDialog* d = Confirm(3);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitOpen(d));
  window->OnClickButtonCancel();
  EXPECT_EQ(window->GetState(), State::End);
  d->OnButtonResult(true);
  rig.w.Frames(20);
  EXPECT_EQ(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100)->level_vital, 4);
  EXPECT_EQ(Events("tsukaima_levelup_000100"), 0);
  EXPECT_EQ(rig.w->Find("TsukaimaLvUpDirection"), nullptr);
  ASSERT_TRUE(rig.w.Until([&] { return !rig.window_object; }, 60));
  EXPECT_EQ(rig.callbacks, 1);
}

// Closing right after an accepted plan: the step one frame after the effect
// starts leaves the window in End.
TEST_F(LvUpConfirmTest, TheStepAfterTheEffectDoesNotReopenAClosingWindow) {
  TsukaimaLvUpConfirmDialog* d = Confirm(1);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitOpen(d));
  d->OnButtonResult(true);
  ASSERT_TRUE(rig.w.Until([&] { return window->GetState() == State::Other && !dialog_object; }, 60));
  window->OnClickButtonCancel();
  rig.w.Frames(3);
  ASSERT_TRUE(rig.window_object);
  EXPECT_EQ(window->GetState(), State::End);
}

// The effect lives wait_frame seconds whether or not its model has come; a
// model arriving later is destroyed, never left on the screen.
TEST(TsukaimaLvUpDirection, AModelArrivingAfterTheEffectEndedIsDestroyed) {
  story_test::TalkWorld w;
  engine::SceneObject* o = nullptr;
  game::PrefabFactory::CreateFromResource(*w, "TsukaimaLvUpDirection",
                                          game::PrefabFactory::PrefabType::Equipment,
                                          [&](engine::SceneObject* created) { o = created; });
  ASSERT_TRUE(w.Until([&] { return o != nullptr; }, 10));
  auto* direction = o->GetComponent<game::TsukaimaLvUpDirection>();
  ASSERT_NE(direction, nullptr);
  direction->wait_frame = 0;
  direction->SetData(100, 1, 2);
  const engine::Ref<engine::SceneObject> ref(o);
  w.Frames(30);
  EXPECT_FALSE(ref);
  for (engine::SceneObject* root : w->roots())
    EXPECT_EQ(root->name().find("TsukaimaChara"), std::string::npos) << root->name();
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A resource tree that is the game's own except for the named templates of
// Prefabs/Equipment, which become plain objects without a component: links
// to everything else.
void OverlayWithPlainTemplates(const fs::path& game_root, const fs::path& out,
                               const std::vector<std::string>& plain) {
  fs::create_directories(out / "Prefabs" / "Equipment");
  for (const auto& e : fs::directory_iterator(game_root))
    if (e.path().filename() != "Prefabs") fs::create_directory_symlink(e.path(), out / e.path().filename());
  for (const auto& e : fs::directory_iterator(game_root / "Prefabs"))
    if (e.path().filename() != "Equipment")
      fs::create_directory_symlink(e.path(), out / "Prefabs" / e.path().filename());
  for (const auto& e : fs::directory_iterator(game_root / "Prefabs" / "Equipment")) {
    const std::string stem = e.path().stem().string();
    const fs::path to = out / "Prefabs" / "Equipment" / e.path().filename();
    if (std::find(plain.begin(), plain.end(), stem) == plain.end()) {
      fs::create_symlink(e.path(), to);
    } else {
      std::ofstream(to) << R"({"name": ")" << stem << R"(", "components": []})";
    }
  }
}

// A confirmation or an effect whose template lacks its component is
// destroyed, and the window takes input again.
TEST(LvUpBadTemplates, AConfirmationOrEffectWithoutItsComponentGivesTheControlsBack) {
  struct Case {
    const char* plain;
    bool answer_yes;  // the confirmation works: answer it to reach the effect
  };
  for (const Case c : {Case{"TsukaimaLvUpConfirmDialog", false}, Case{"TsukaimaLvUpDirection", true}}) {
    SCOPED_TRACE(c.plain);
    lvup_test::LvUpRig rig;
    testing_support::TempDir tree;
    OverlayWithPlainTemplates(rig.w->resources().Root(), tree.path() / "res", {c.plain});
    rig.w->resources().SetRoot(tree.path() / "res");
    rig.Own(100, 0, 0, 0);
    rig.Hold(kOrb, 1000000);
    EquipmentLvUpTsukaima* window = rig.Open(100);
    ASSERT_NE(window, nullptr);
    rig.Tap("Panel/VitalRow/ButtonVital");
    rig.Tap("Panel/ButtonLevelUp");
    if (c.answer_yes) {
      TsukaimaLvUpConfirmDialog* d = nullptr;
      ASSERT_TRUE(rig.w.Until(
          [&] {
            engine::SceneObject* o = rig.w->Find("TsukaimaLvUpConfirmDialog");
            d = o ? o->GetComponent<TsukaimaLvUpConfirmDialog>() : nullptr;
            return d != nullptr && d->State() == DialogBase::STATE::WAIT;
          },
          60));
      d->OnButtonResult(true);
    }
    ASSERT_TRUE(rig.w.Until([&] { return window->GetState() == State::Controlable; }, 90));
    rig.w.Frames(2);
    EXPECT_EQ(rig.w->Find(c.plain), nullptr) << "destroyed";
    EXPECT_EQ(game::TsukaimaManager::GetUserTsukaima(*rig.w, 100)->level_vital, c.answer_yes ? 1 : 0);
  }
}

}  // namespace
