#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/ImageEffect.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/HoldWaves.h"

using game::Scene_Battle;
using State = game::Scene_Battle::STATE;
using InputState = game::BattleInput::STATE;
using ShieldState = game::BattleMagicShieldController::State;

namespace {

// An arrow bullet that keeps what the arrow control told it.
class RecordingArrow : public game::BulletObject, public game::ArrowBulletControl {
 public:
  static void Describe(engine::TypeBuilder<RecordingArrow>& t) { t.Base<game::BulletObject>(); }
  void Set(float ax, float ay, float rot, int stop, int wait) override {
    aim_x = ax;
    aim_y = ay;
    rotation = rot;
    extra_stop = stop;
    start_wait = wait;
    ++sets;
  }
  float aim_x = 0, aim_y = 0, rotation = 0;
  int extra_stop = -1, start_wait = -1, sets = 0;
};

// The battle of the first demo area on the built resources, on a 720 x 1280
// screen (one pixel is one battle unit, the origin at (360, 640)), with the
// touch driven through the engine's input.
class BattleControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world)); }

  // Replaces fields of one row of a master table (the rest as in the demo data).
  void PatchMaster(const std::string& table, int mst_id, const nlohmann::json& patch) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == mst_id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump()));
  }

  void StartBattle(int width = 720, int height = 1280) {
    input().SetScreenSize(width, height);
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
    ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600));
  }

  engine::Input& input() { return engine::Input::Of(*world); }
  Scene_Battle* scene() { return Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleInput* battle_input() { return game::BattleInput::Instance(*world); }
  game::BattleMagicSwordController* sword() { return player()->SwordController(); }
  game::BattleMagicArrowController* arrows() { return player()->ArrowController(); }
  game::BattleMagicShieldController* shield() { return player()->ShieldController(); }
  game::BattleTsukaimaObject* familiar() { return player()->TsukaimaObject(); }
  // Touches at battle coordinates.
  void Press(float x, float y) { input().Press(0, {x + 360, y + 640}); }
  void Move(float x, float y) { input().Move(0, {x + 360, y + 640}); }
  std::vector<game::BulletObject*> Bullets(int attack_id) {
    std::vector<game::BulletObject*> out;
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (b && b->mst_id == attack_id && b->state != game::BulletObject::BulletObjectState::END)
        out.push_back(b.Get());
    return out;
  }
  std::string ShieldTimerText() {
    return world->Find("Battle/UI/BattleCanvas/ShieldButton/Timer/Seconds")
        ->GetComponent<engine::Text>()
        ->text;
  }

  testing_support::GameWorld world;
};

// ---- Touch input -------------------------------------------------------------

TEST_F(BattleControlsTest, InputMapsPixelsToBattleUnitsByTheWidthRatio) {
  StartBattle(1080, 1920);
  EXPECT_EQ(battle_input()->ReferenceResolution().x, 720.0f);
  input().Press(0, {1080, 1920});
  world->RunFrames(1);
  EXPECT_TRUE(battle_input()->isPush());
  EXPECT_FLOAT_EQ(battle_input()->getX(0), 360.0f);
  EXPECT_FLOAT_EQ(battle_input()->getY(0), 640.0f);
  EXPECT_EQ(battle_input()->getVec(0), (engine::Vec3{360, 640, 0}));
}

TEST_F(BattleControlsTest, InputRefusesTouchesThatStartInTheBottomBand) {
  StartBattle(1080, 1920);
  struct Case {
    float ty;
    InputState after_one_frame;
  };
  for (const Case c :
       {Case{376, InputState::NONE}, Case{377, InputState::PUSH}, Case{10, InputState::NONE}}) {
    input().Press(0, {540, c.ty});
    world->RunFrames(1);
    EXPECT_EQ(battle_input()->state(), c.after_one_frame) << c.ty;
    // Moving up while held never starts a touch that began in the band.
    input().Move(0, {540, 1500});
    world->RunFrames(2);
    EXPECT_EQ(battle_input()->state() == InputState::NONE, c.after_one_frame == InputState::NONE) << c.ty;
    input().Release(0);
    world->RunFrames(3);
    EXPECT_TRUE(battle_input()->isFree()) << c.ty;
  }
}

TEST_F(BattleControlsTest, InputRunsPushHoldPullAndKeepsTheLastPosition) {
  StartBattle();
  Press(10, 20);
  std::vector<InputState> seen;
  world->RunFrames(1);
  seen.push_back(battle_input()->state());
  Move(30, 40);
  world->RunFrames(1);
  seen.push_back(battle_input()->state());
  input().Release(0);
  for (int i = 0; i < 3; ++i) {
    world->RunFrames(1);
    seen.push_back(battle_input()->state());
  }
  // The ended touch is still listed in the frame it ends.
  EXPECT_EQ(seen, (std::vector<InputState>{InputState::PUSH, InputState::HOLD, InputState::HOLD,
                                           InputState::PULL, InputState::NONE}));
  EXPECT_EQ(battle_input()->getVec(0), (engine::Vec3{30, 40, 0}));
  EXPECT_EQ(battle_input()->getX(2), 0.0f);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "touch id 2 is not 0 or 1"));
}

// ---- Player controller ---------------------------------------------------------

TEST_F(BattleControlsTest, CoolTimesInSinglePrecision) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstLvupSummoner.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  rows.push_back({{"id", 900}, {"mst_id", 900}, {"type", 4}, {"lv", 9}, {"param", 20}});
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstLvupSummoner", rows.dump()));
  StartBattle();
  game::PlayerEquipment set;
  set.m_MagicMstId = 10011;  // cool_time 30
  struct Case {
    int level;
    int frames;
  };
  for (const Case c : {Case{0, 1800}, Case{9, 1151}}) {
    game::SummonerData summoner;
    summoner.levelMagicCoolTimeCut = c.level;
    player()->Init(0, 0, true, summoner);
    player()->InitEquips(&set);
    EXPECT_EQ(player()->GetMagicCoolTimeFrame(), c.frames) << c.level;
  }
  EXPECT_EQ(player()->GetShieldRecoveryFrame(), 600);  // charge_max 10, no cut
}

TEST_F(BattleControlsTest, HudCountersShowThePickups) {
  StartBattle();
  auto text = [&](const char* path) {
    return world->Find(std::string("Battle/UI/BattleCanvas/Hud/") + path)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(text("JewelText"), "0");
  player()->AddJewel(5);
  player()->AddExp(12);
  player()->AddTreasure(4001, 2);
  player()->AddTreasure(4001, 4);  // no such rank
  EXPECT_EQ(text("JewelText"), "5");
  EXPECT_EQ(text("OrbText"), "12");
  EXPECT_EQ(text("DropItem2"), "1");
  EXPECT_EQ(player()->DropItemParticleBursts(), 1);
  EXPECT_EQ(player()->DropItemCount(3), 0);
}

TEST_F(BattleControlsTest, MissingMasterRowsLeaveTheControlsInertAndLogged) {
  StartBattle();
  game::PlayerEquipment set;
  set.m_SwordMstId = 424242;
  set.m_ArrowMstId = 424243;
  set.m_ShieldMstId = 424244;
  player()->InitEquips(&set);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "sword 424242 has no MstBasicMagic row"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "shield 424244 has no MstBasicMagic row"));
  Press(0, 0);
  world->RunFrames(5);
  EXPECT_FALSE(sword()->IsActive());
  EXPECT_EQ(player()->GetShieldRecoveryFrame(), 0);
}

// ---- Sword ---------------------------------------------------------------------

TEST_F(BattleControlsTest, SwordMovesMakeParticlesBulletsAndFeedTheTimeGauge) {
  StartBattle();
  struct Case {
    float from_x, from_y, to_x, to_y;
    int particles;
    std::vector<engine::Vec3> bullets;
    int gauge_change;  // over the move's frame and the next
  };
  const std::vector<Case> cases = {
      {0, 100, 19, 100, 7, {}, 2},
      {0, 100, 20, 100, 7, {{0, 100, 0}}, 1 - 12},
      // Opposite position vectors: no arc, the straight line.
      {-20, 0, 20, 0, 14, {{-20, 0, 0}, {0, 0, 0}}, 1 - 12},
  };
  for (const Case& c : cases) {
    Press(c.from_x, c.from_y);
    world->RunFrames(20);
    ASSERT_TRUE(sword()->IsActive());
    const int gauge = arrows()->FrameCnt();
    const int particles = sword()->EffectCount();
    Move(c.to_x, c.to_y);
    world->RunFrames(1);
    EXPECT_EQ(sword()->EffectCount() - particles, c.particles) << c.to_x;
    const auto made = Bullets(1000);
    ASSERT_EQ(made.size(), c.bullets.size()) << c.to_x;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_NEAR(made[i]->x, c.bullets[i].x, 1e-3) << c.to_x << " " << i;
      EXPECT_NEAR(made[i]->y, c.bullets[i].y, 1e-3) << c.to_x << " " << i;
    }
    world->RunFrames(1);
    EXPECT_EQ(arrows()->FrameCnt() - gauge, c.gauge_change) << c.to_x;
    input().Release(0);
    world->RunFrames(40);
    EXPECT_FALSE(sword()->IsActive());
  }
}

TEST_F(BattleControlsTest, SwordEndsWhenTheBattleLeavesControlable) {
  StartBattle();
  Press(0, 0);
  world->RunFrames(3);
  ASSERT_TRUE(sword()->IsActive());
  scene()->OnButtonPause();
  world->RunFrames(1);
  EXPECT_FALSE(sword()->IsActive());
  EXPECT_EQ(arrows()->FrameCnt(), 0);
}

// ---- Arrows --------------------------------------------------------------------

TEST_F(BattleControlsTest, ArrowChargeRaisesTheLevel) {
  PatchMaster("MstBasicMagic", 2001, {{"charge_max", 10}});
  StartBattle();
  arrows()->ChargeAttack(25);
  EXPECT_EQ(arrows()->ArrowLv(), 3);
  EXPECT_EQ(arrows()->ChargeInLv(), 5);
  EXPECT_FLOAT_EQ(arrows()->GaugeValue(), 0.5f);
  EXPECT_EQ(arrows()->LevelUpBursts(), 1);
  arrows()->ChargeAttack(999999);
  EXPECT_EQ(arrows()->ArrowLv(), 4);
  EXPECT_EQ(arrows()->Charge(), 30);
  EXPECT_EQ(arrows()->GaugeValue(), 0.0f);
  arrows()->ChargeAttack(5);  // at the top level nothing changes
  EXPECT_EQ(arrows()->ChargeInLv(), 0);
  EXPECT_EQ(arrows()->LevelUpBursts(), 2);
}

TEST_F(BattleControlsTest, ArrowReleaseShootsOrCancelsAtTheCancelLine) {
  // The arrows shoot an attack of their own (a copy of the short bow's) whose
  // bullet is a recording stand-in for the arrow bullet kind.
  PatchMaster("MstBasicMagic", 2001, {{"charge_max", 10}, {"attack_id", 2999}});
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstAttack.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (nlohmann::json row : rows)
    if (row["mst_id"] == 2000) {
      row["id"] = 2999;
      row["mst_id"] = 2999;
      rows.push_back(row);
      break;
    }
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstAttack", rows.dump()));
  StartBattle();
  world->types().Add<RecordingArrow>("RecordingArrow");
  auto tmpl = std::make_shared<engine::Template>();
  tmpl->path = "test/RecordingArrow";
  tmpl->tree = {{"name", "Arrow"}, {"components", {{{"type", "RecordingArrow"}}}}};
  ASSERT_TRUE(game::BulletFactory::Instance(*world)->AddTemplate(2999, tmpl));
  struct Case {
    float release_y;
    bool shoots;
  };
  for (const Case c : {Case{-360.0f, false}, Case{-359.9f, true}}) {
    arrows()->ChargeAttack(999999);
    Press(0, 0);
    ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120)) << c.release_y;
    Move(50, c.release_y);
    world->RunFrames(2);
    EXPECT_EQ(arrows()->Pos().y, -320.0f);  // the marker stays inside the field
    input().Release(0);
    world->RunFrames(3);
    EXPECT_FALSE(arrows()->IsActive());
    const auto made = Bullets(2999);
    EXPECT_EQ(arrows()->ArrowLv(), c.shoots ? 1 : 4) << c.release_y;
    ASSERT_EQ(made.size(), c.shoots ? 4u : 0u) << c.release_y;
    for (std::size_t i = 0; i < made.size(); ++i) {
      auto* arrow = dynamic_cast<RecordingArrow*>(made[i]);
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->start_wait, static_cast<int>(i) * 8);
      EXPECT_EQ(arrow->extra_stop, 32 - static_cast<int>(i) * 8);
      EXPECT_FLOAT_EQ(arrow->aim_y, -320.0f);
      EXPECT_NEAR(engine::Vec2(arrow->x, arrow->y).Length(), 700.0f, 1e-2);
    }
    world->RunFrames(200);  // the arrows end
  }
  // Angles missing for the last two arrows read 0, each logged.
  arrows()->shoot_angles = {0, 180};
  arrows()->ChargeAttack(999999);
  Press(0, 0);
  ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120));
  Move(50, 0);
  world->RunFrames(2);
  input().Release(0);
  world->RunFrames(3);
  const auto all = Bullets(2999);
  ASSERT_GE(all.size(), 4u);
  const std::vector<game::BulletObject*> made(all.end() - 4, all.end());  // this shot's, oldest first
  const float base = dynamic_cast<RecordingArrow*>(made[0])->rotation;
  EXPECT_NE(dynamic_cast<RecordingArrow*>(made[1])->rotation, base);
  for (std::size_t i : {2u, 3u}) EXPECT_FLOAT_EQ(dynamic_cast<RecordingArrow*>(made[i])->rotation, base) << i;
  int missing = 0;
  for (const auto& e : world.log.Entries())
    if (e.line.find("ShootAngles has no entry") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 2);
}

TEST_F(BattleControlsTest, AimRotationTurnsOnEveryControlableStep) {
  StartBattle();
  const float before = arrows()->AimRotate();
  world->RunFixedSteps(10);
  EXPECT_NEAR(arrows()->AimRotate() - before, 15.0f, 1e-3);
  arrows()->arrow_aim_rotate_frame = 0;  // a turn of no steps: the rotation stays
  world->RunFixedSteps(10);
  EXPECT_NEAR(arrows()->AimRotate() - before, 15.0f, 1e-3);
}

// ---- Shield --------------------------------------------------------------------

TEST_F(BattleControlsTest, ShieldBreaksRecoverToAShrinkingShareOfSPMax) {
  testing_support::HoldWaves(*world, 1001);  // no enemy hit changes the shield's gauge
  StartBattle();
  familiar()->SPMax = 200;
  familiar()->SP = 200;
  const std::vector<int> expected = {160, 100, 100};
  for (std::size_t n = 0; n < expected.size(); ++n) {
    scene()->ShieldBreak();
    EXPECT_EQ(scene()->State(), State::SHIELDBREAK);
    EXPECT_EQ(shield()->state(), ShieldState::Break);
    EXPECT_EQ(ShieldTimerText(), "10");
    ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
    // The Break step: the first fixed step back in CONTROLABLE.
    ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 3));
    EXPECT_EQ(shield()->RecoveryMaxSP(), expected[n]) << n;
    world->RunFrames(1);
    EXPECT_EQ(ShieldTimerText(), "10");
    EXPECT_EQ(familiar()->SP, 0);
    world->RunFrames(1);
    EXPECT_EQ(ShieldTimerText(), "09");
    world->RunFrames(299);  // c reaches 300 of 600: half way
    EXPECT_EQ(familiar()->SP, expected[n] / 2);
    ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::Standby; }, 400));
    EXPECT_EQ(familiar()->SP, expected[n]);
    world->manual_clock()->Advance(1000);  // the break effect fades out
    world->RunFrames(2);
  }
  shield()->RecoverContinue();
  EXPECT_EQ(shield()->RecoveryMaxSP(), 200);
}

// A shield whose recovery takes no time (charge_max 0) is ready again at the
// first waiting step, with its share of SPMax and no division by zero.
TEST_F(BattleControlsTest, ZeroRecoveryTimeRecoversAtTheFirstStep) {
  PatchMaster("MstBasicMagic", 3001, {{"charge_max", 0}});  // the new game's shield
  StartBattle();
  familiar()->SPMax = 200;
  familiar()->SP = 0;  // a break empties the shield
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 3));
  EXPECT_EQ(shield()->RecoveryFrame(), 0);
  world->RunFrames(1);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  EXPECT_EQ(familiar()->SP, 160);
}

TEST_F(BattleControlsTest, EmptyRecoveryTableRecoversAllOfSPMax) {
  StartBattle();
  shield()->shield_break_recovery_table.clear();
  familiar()->SPMax = 200;
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 60));
  EXPECT_EQ(shield()->RecoveryMaxSP(), 200);
  shield()->ForceRecoveryShieldBreak();
  world->RunFrames(1);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
}

TEST_F(BattleControlsTest, BreakEffectHoldsScaledTimeThenFadesOnTheWallClock) {
  StartBattle();
  auto* effect = scene()->shield_break_controller.Get();
  auto* glass = world->Find("Battle/UI/ShieldBreak/Broken")->GetComponent<engine::ImageEffect>();
  scene()->ShieldBreak();
  EXPECT_FLOAT_EQ(glass->Amount(), 0.5f);
  EXPECT_FLOAT_EQ(effect->InvertAmount(), 1.0f);
  world->RunFrames(14);
  EXPECT_EQ(scene()->State(), State::SHIELDBREAK);
  world->RunFrames(2);
  EXPECT_EQ(scene()->State(), State::CONTROLABLE);
  world->manual_clock()->Advance(375);
  world->RunFrames(2);
  EXPECT_NEAR(glass->Amount(), 0.25f, 1e-3);
  EXPECT_NEAR(effect->InvertAmount(), 0.5f, 1e-3);
  EXPECT_TRUE(effect->object().activeSelf());
  world->manual_clock()->Advance(376);
  world->RunFrames(3);
  EXPECT_EQ(effect->BrokenAmount(), 0.0f);
  EXPECT_FALSE(effect->IsActive());
  EXPECT_FALSE(effect->object().activeSelf());
}

TEST_F(BattleControlsTest, ZeroFadeSecondEndsTheFadeAtOnce) {
  StartBattle();
  auto* effect = scene()->shield_break_controller.Get();
  effect->fade_second = 0;
  scene()->ShieldBreak();
  ASSERT_TRUE(world->RunUntil([&] { return scene()->State() == State::CONTROLABLE; }, 60));
  world->RunFrames(2);
  EXPECT_FALSE(effect->IsActive());
  EXPECT_EQ(effect->BrokenAmount(), 0.0f);
}

// The button in the bottom band: holding it raises the shield (no slash
// starts there), releasing lowers it; it rises only in a running battle and
// not while the magic is Active.
TEST_F(BattleControlsTest, ShieldButtonRaisesAndLowersTheShield) {
  StartBattle();
  auto press_button = [&] { input().Press(0, {360, 110}); };
  press_button();
  world->RunFrames(2);
  EXPECT_EQ(shield()->state(), ShieldState::Active);
  EXPECT_NE(shield()->ShieldBullet(), nullptr);
  EXPECT_TRUE(battle_input()->isFree());
  EXPECT_FALSE(sword()->IsActive());
  input().Release(0);
  world->RunFrames(2);
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  EXPECT_EQ(shield()->ShieldBullet(), nullptr);

  scene()->OnButtonPause();
  shield()->OnActiveShield();
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
  scene()->OnBackFromPause();

  player()->MagicController()->Begin();
  ASSERT_TRUE(player()->MagicController()->IsActive());
  shield()->OnActiveShield();
  EXPECT_EQ(shield()->state(), ShieldState::Standby);
}

TEST_F(BattleControlsTest, ShieldBreaksAlsoWhenItWasNotRaised) {
  StartBattle();
  scene()->ShieldBreak();
  EXPECT_EQ(shield()->state(), ShieldState::Break);
  EXPECT_EQ(shield()->RecoveryFrame(), 600);
}

}  // namespace
