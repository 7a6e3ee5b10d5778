#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/draw/ImageEffect.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/data/MenuGameData.h"
#include "tests/battle/map/MapScriptsTestSupport.h"

using battle_test::BattleWorld;
using game::BattleMapCustomController00002001;
using map_scripts_test::EndingScriptTest;
using map_scripts_test::kArea;
using Phase = BattleMapCustomController00002001::EndingPhase;
using nlohmann::json;

namespace {

TEST_F(EndingScriptTest, TheMoonMapsFarBackdropPicksTheAppleClosing) {
  engine::SceneObject* moon = w->Instantiate(
      json{
          {"name", "BattleMap00010510"},
          {"components",
           {{{"type", "BattleMapCustomController00010510"},
             {"table_root", "Table"},
             {"far_bg_root", "Far"},
             {"far_bg_moon_root", "Far/Moon"},
             {"moon_mask", "Mask"}}}},
          {"children",
           {{{"name", "Table"}}, {{"name", "Far"}, {"children", {{{"name", "Moon"}}}}}, {{"name", "Mask"}}}}},
      "test/moon");
  auto* script = moon->GetComponent<game::BattleMapCustomController00010510>();
  game::MenuGameData::Instance(*w).IsAppleDefeat = true;
  w->RunFrames(1);  // it starts: table shown, far backdrop hidden, the apple forgotten
  EXPECT_FALSE(game::MenuGameData::Instance(*w).IsAppleDefeat);
  EXPECT_TRUE(moon->Find("Table")->activeSelf());
  EXPECT_FALSE(moon->Find("Far")->activeSelf());
  script->ChangeBG(2);  // nothing
  EXPECT_TRUE(moon->Find("Table")->activeSelf());
  script->ChangeBG(1);
  EXPECT_FALSE(moon->Find("Table")->activeSelf());
  EXPECT_TRUE(moon->Find("Far")->activeSelf());
  EXPECT_TRUE(moon->Find("Far/Moon")->activeSelf());
  script->SetMoonRootRot(30);
  script->SetMoonMaskPos(12);
  EXPECT_FLOAT_EQ(moon->Find("Far/Moon")->LocalRotation(), 30);
  EXPECT_EQ(moon->Find("Mask")->LocalPosition(), (engine::Vec3{12, 0, 0}));
  EXPECT_TRUE(game::MenuGameData::Instance(*w).IsAppleDefeat);

  BattleMapCustomController00002001* ending = Make(json::array());
  w->RunFixedSteps(1);
  EXPECT_TRUE(Find(ending, "Apple")->activeSelf());
  EXPECT_FALSE(Find(ending, "NoApple")->activeSelf());
}

TEST(SnowMapScript, FadesInByGameTimeAndHoldsWhilePaused) {
  battle_test::BattleWorld w;
  engine::SceneObject* map = w->Instantiate(
      json{{"name", "BattleMap"},
           {"components",
            {{{"type", "BattleMapCustomController00011205"},
              {"snow", "Snow"},
              {"fade_time", 1.0},
              {"fade_curve", json::array({{0, 0, 1, 1}, {1, 1, 1, 1}})}}}},
           {"children", {{{"name", "Snow"}, {"components", {{{"type", "ImageEffect"}, {"kind", "snow"}}}}}}}},
      "test/snow");
  auto* script = map->GetComponent<game::BattleMapCustomController00011205>();
  auto* snow = map->Find("Snow")->GetComponent<engine::ImageEffect>();
  w->RunFrames(1);
  EXPECT_FALSE(snow->IsOn());
  script->SnowActive();
  EXPECT_TRUE(snow->IsOn());
  w->RunFrames(30);  // about half a second
  const float half = snow->Amount();
  EXPECT_GT(half, 0.1f);
  EXPECT_LT(half, 0.15f);
  w->SetTimeScale(0);  // paused
  w->RunFrames(120);
  EXPECT_FLOAT_EQ(snow->Amount(), half);
  w->SetTimeScale(1);
  w->RunFrames(40);
  EXPECT_FLOAT_EQ(snow->Amount(), 0.25f);
  script->SnowDisActive();
  EXPECT_FALSE(snow->IsOn());
}

}  // namespace
