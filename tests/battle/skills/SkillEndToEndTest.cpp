#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerItemManager.h"
#include "tests/battle/skills/SkillBattleFixture.h"
#include "tests/support/game/HoldWaves.h"

namespace skills_test {
namespace {

using MagicState = game::BattleMagicMagicController::State;
using CardState = game::BattleCardController::State;

// The first demo area's battle as the executable runs it, fed by an input
// script, with the loadout set in the save before it loads.
class SkillEndToEnd : public SkillBattle {
 public:
  void Script(const std::string& name) {
    std::string error;
    script_ = engine::InputScript::Load(std::filesystem::path(TEST_FIXTURE_DIR) / "battle" / name, error);
    ASSERT_TRUE(script_) << error;
    script_->ApplyScreen(engine::Input::Of(*world));
  }
  void RunTo(std::int64_t frame) {
    while (world->time().frame_count < frame) {
      script_->Feed(engine::Input::Of(*world), world->time().frame_count + 1);
      world->RunFrames(1);
    }
  }
  // Frames until pred holds, the script fed; false after max frames.
  bool RunScriptUntil(const std::function<bool()>& pred, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      RunTo(world->time().frame_count + 1);
    }
    return pred();
  }
  int LiveFamiliarBullets() {
    int n = 0;
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (b.Get() && b->Author() == familiar()) ++n;
    return n;
  }
  void ExpectNoError() {
    for (const auto& e : world.log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.line;
  }
  std::optional<engine::InputScript> script_;
};

// Every cut-in magic of the demo data, cast with its familiar by the magic
// button's tap: CUTIN for the 3 s cut-in, then the magic camera, the backdrop
// and the timeline's bullets of the familiar, and the cool time to ready.
class CutinMagicEndToEnd : public SkillEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(CutinMagicEndToEnd, IsCastWithItsFamiliar) {
  const auto* m = world->State<game::MasterTables>().Get<game::MstTsukaimaMagic>(GetParam());
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->direction_type, game::DirectionType::Cutin);
  game::SaveData& save = world->State<game::GlobalData>().SaveData;
  save.tsukaimaData.AddTsukaima(*world, m->tsukaima_mst_id);
  save.playerEquipmentList.currentTsukaima = m->tsukaima_mst_id;
  Loadout([&](game::PlayerEquipment& set, game::SaveData&) { set.m_MagicMstId = m->mst_id; });
  Script("area1001_magic_input.json");
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  RunTo(399);
  ASSERT_EQ(scene()->State(), State::CONTROLABLE);
  ASSERT_EQ(familiar()->MstTsukaimaRow()->mst_id, m->tsukaima_mst_id);
  ASSERT_EQ(magic()->MstMagic()->mst_id, m->mst_id);
  ASSERT_TRUE(RunScriptUntil([&] { return scene()->State() == State::CUTIN; }, 10));
  const std::int64_t cutin_from = world->time().frame_count;
  ASSERT_NE(magic()->Cutin(), nullptr);
  // Half a second in, the player sees the cut-in: its picture faded in, in
  // the frame's draw list, and the magic's name on a canvas that is drawn.
  ASSERT_TRUE(RunScriptUntil([&] { return world->time().frame_count >= cutin_from + 30; }, 40));
  const game::SkillCutinObject* cutin = magic()->Cutin();
  ASSERT_NE(cutin, nullptr);
  const engine::DrawItem* picture = nullptr;
  for (const engine::DrawItem& item : world->State<engine::Drawing>().DrawList())
    if (&item.renderer->object() == &cutin->object()) picture = &item;
  ASSERT_NE(picture, nullptr) << "the cut-in's picture is drawn";
  ASSERT_NE(picture->material, nullptr);
  EXPECT_GT(picture->color.a * picture->material->GetFloat("_Fade", 1), 0.5f);
  const engine::Text* name = cutin->skill_name.Get();
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->text.empty());
  EXPECT_EQ(name->text, cutin->MagicName());
  EXPECT_TRUE(name->IsActiveAndEnabled());
  const engine::Canvas* canvas = name->object().GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr) << "the name sits under a canvas";
  bool drawn = false;
  engine::UiSystem::Of(*world).ForEachCanvas([&](engine::Canvas* c) { drawn = drawn || c == canvas; });
  EXPECT_TRUE(drawn && canvas->IsActiveAndEnabled());
  const auto on_screen =
      engine::UiSystem::Of(*world).ScreenRect(*name->object().GetComponent<engine::RectTransform>());
  ASSERT_TRUE(on_screen.has_value());
  const engine::Input& screen = engine::Input::Of(*world);
  EXPECT_TRUE(on_screen->x >= 0 && on_screen->xMax() <= static_cast<float>(screen.screen_width()) &&
              on_screen->y >= 0 && on_screen->yMax() <= static_cast<float>(screen.screen_height()))
      << "the name lies on the screen";
  ASSERT_TRUE(RunScriptUntil([&] { return scene()->State() == State::CONTROLABLE; }, 200));
  EXPECT_NEAR(static_cast<double>(world->time().frame_count - cutin_from), 181, 2);
  EXPECT_TRUE(scene()->magic_camera_battle->IsOn());
  EXPECT_NE(magic()->SkillBG(), nullptr);
  int fired = 0;
  ASSERT_TRUE(RunScriptUntil(
      [&] {
        fired = std::max(fired, LiveFamiliarBullets());
        return magic()->state() == MagicState::CoolTimeWait;
      },
      300));
  EXPECT_GT(fired, 0);
  EXPECT_FALSE(scene()->magic_camera_battle->IsOn());
  EXPECT_TRUE(RunScriptUntil([&] { return magic()->state() == MagicState::Standby; }, 3000));
  ExpectNoError();
}

INSTANTIATE_TEST_SUITE_P(DemoMagic, CutinMagicEndToEnd, ::testing::Values(10001, 10011, 10012, 10021, 10031));

// Those are all the cut-in magic rows of the demo data.
TEST_F(SkillEndToEnd, TheDemoDataHasFiveCutinMagics) {
  std::vector<int> ids;
  for (const auto& m : world->State<game::MasterTables>().Instance<game::MstTsukaimaMagic>().DataList())
    if (m.direction_type == game::DirectionType::Cutin) ids.push_back(m.mst_id);
  EXPECT_EQ(ids, (std::vector<int>{10001, 10011, 10012, 10021, 10031}));
}

// One battle fed by a script: slash, aim and shot, shield, the magic, then a
// Recover, an Attack and a Skill card, each cooling back to the row.
TEST_F(SkillEndToEnd, ControlsMagicAndThreeCardsInOneBattle) {
  testing_support::HoldWaves(*world, 1001);
  Loadout([](game::PlayerEquipment& set, game::SaveData&) {
    set.m_BattleItemMstId1 = 4001;
    set.m_BattleItemMstId2 = 4002;
    set.m_BattleItemMstId3 = 4101;
  });
  for (int id : {4001, 4002, 4101}) game::PlayerItemManager::AddItem(*world, id, 3);
  ASSERT_TRUE(world->State<game::GlobalData>().SaveData.Save());
  Script("area1001_skills_input.json");
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  RunTo(399);
  ASSERT_EQ(scene()->State(), State::CONTROLABLE);
  ASSERT_EQ(cards()->CardCount(), 3);

  RunTo(455);
  EXPECT_TRUE(player()->ArrowController()->IsActive()) << "the still finger aims";
  RunTo(610);
  EXPECT_EQ(player()->ShieldController()->state(), game::BattleMagicShieldController::State::Active);
  RunTo(705);
  EXPECT_EQ(magic()->state(), MagicState::Active);
  ASSERT_TRUE(RunScriptUntil([&] { return magic()->state() == MagicState::CoolTimeWait; }, 390));

  struct Use {
    int slot;
    std::int64_t tap;
  };
  for (const Use u : {Use{0, 1100}, Use{1, 1300}}) {
    RunTo(u.tap + 30);
    EXPECT_EQ(cards()->Controller(u.slot)->UseCount(), 1) << u.slot;
  }
  RunTo(1540);
  game::BattleCardController* skill = cards()->Controller(2);
  EXPECT_EQ(skill->UseCount(), 1);
  ASSERT_TRUE(RunScriptUntil([&] { return familiar()->State() == FamiliarState::SKILL; }, 30));
  EXPECT_TRUE(scene()->SkillInfoObject()->activeSelf());
  EXPECT_EQ(scene()->TsukaimaSkillDuration(), 390);
  ASSERT_TRUE(RunScriptUntil([&] { return scene()->TsukaimaSkillCnt() == 195; }, 400));
  EXPECT_NEAR(scene()->skill_gauge->fill_amount, 0.5f, 0.01f);
  ASSERT_TRUE(RunScriptUntil([&] { return skill->state() == CardState::CoolTimeWait; }, 400));
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_TRUE(RunScriptUntil([&] { return cards()->Controller(slot)->state() == CardState::Select; }, 2000))
        << slot;
  EXPECT_FALSE(cards()->AnyItemUsing());
  ExpectNoError();
}

}  // namespace
}  // namespace skills_test
