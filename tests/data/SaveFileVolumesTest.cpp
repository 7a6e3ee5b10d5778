#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "game/GameSetup.h"
#include "game/data/ParamCurve.h"
#include "game/frame/sound/Snd.h"
#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

TEST_F(SaveFileTest, LoadedVolumesBecomeTheMasterVolumesAndANewGameLeavesThem) {
  // The sound manager of the initial scene with a straight volume curve.
  RegisterGameTypes(w->types());
  w->CreateObject("ParamCurve")->AddComponent<ParamCurve>()->curve_sound_volume =
      engine::Curve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  std::ifstream in(fs::path(TEST_CONTENT_DIR) / "System/Sound.json");
  std::stringstream text;
  text << in.rdbuf();
  w->Instantiate(nlohmann::json::parse(text.str()), "System/Sound", w->CreateObject("AppBase"));
  ASSERT_NE(Snd::Instance(*w), nullptr);

  Snd::SetMasterVolume(*w, 0.5f);
  EXPECT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), 0.5f) << "a new game hands nothing over";

  save().configData.volumeBGM = 0.25f;
  save().configData.volumeSE = 0.75f;
  ASSERT_TRUE(save().Save());
  SaveData other(*w);
  EXPECT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), 0.25f);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeSE(), 0.75f);
}

}  // namespace
}  // namespace game
