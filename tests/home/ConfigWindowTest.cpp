#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Settings.h"
#include "engine/platform/Files.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/sound/Snd.h"
#include "game/home/ConfigWindow.h"
#include "tests/home/HomeTestWorld.h"

namespace home_test {
namespace {

using game::Snd;

// The settings window opened from the home's gear button.
struct ConfigRig : HomeRig {
  ConfigRig() {
    Played({1001, 2001});
    world->State<game::GlobalData>().IsOffline = true;
  }
  game::ConfigWindow* window() { return Find<game::ConfigWindow>("Config"); }
  // The master volume the sound manager makes of a volume (through its curve).
  float MasterOf(float volume) {
    Snd* snd = Snd::Instance(*world);
    const float was = snd->MasterVolumeBGM();
    Snd::SetMasterVolumeBGM(*world, volume);
    const float curved = snd->MasterVolumeBGM();
    snd->SetMasterVolumeBGM(*world, was);
    return curved;
  }
  bool OpenConfig() {
    if (!EnterHomeAndSettle()) return false;
    TapHome("HomeMenuRoot/ButtonGear");
    if (!Walk([&] { return window() != nullptr; }, 30)) return false;
    Frames(30);
    return true;
  }
  // Touches the slider at fraction x of its width.
  void Slide(engine::Slider* slider, float x) {
    const auto rect = engine::UiSystem::Of(*world).ScreenRect(*engine::RectTransform::Of(slider->object()));
    ASSERT_TRUE(rect.has_value());
    TapAt({rect->x + rect->width * x, rect->y + rect->height / 2});
  }
  std::string SaveBytes() {
    std::ifstream in(world->files().PersistentDir() / "game.sav", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// A saved music volume of 0.7 shows 7; moving the slider to 3 sets the
// master music volume from 0.3 at once; OK saves it with the language
// Japanese whatever was saved or shown.
TEST(ConfigWindow, TheMusicSliderActsAtOnceAndOKSavesItInJapanese) {
  ConfigRig w;
  w.save().configData.volumeBGM = 0.7f;
  w.save().configData.volumeSE = 0.4f;
  w.save().configData.language = game::LanguageType::English;
  const float master_at_3 = w.MasterOf(0.3f);
  ASSERT_TRUE(w.OpenConfig());
  game::ConfigWindow* c = w.window();
  EXPECT_FLOAT_EQ(c->volume_bgm.Get()->value, 7);
  EXPECT_FLOAT_EQ(c->volume_se.Get()->value, 4);
  EXPECT_EQ(c->language_dropdown.Get()->value, 0);
  w.Slide(c->volume_bgm.Get(), 0.3f);
  EXPECT_FLOAT_EQ(c->volume_bgm.Get()->value, 3);
  EXPECT_NEAR(c->VolumeBGM(), 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), master_at_3);
  w.Tap(*c->object().Find("Panel/OKButton"));
  EXPECT_TRUE(c->IsClose());
  game::SaveData reloaded(*w);
  ASSERT_EQ(reloaded.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_NEAR(reloaded.configData.volumeBGM, 0.3f, 1e-6);
  EXPECT_NEAR(reloaded.configData.volumeSE, 0.4f, 1e-6);
  EXPECT_EQ(reloaded.configData.language, game::LanguageType::Japanese);
  w.Slide(c->volume_bgm.Get(), 0.9f);  // closing: ignored
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), master_at_3);
  ASSERT_TRUE(w.Walk([&] { return w.window() == nullptr; }, 40));
  EXPECT_EQ(w.State(), HomeState::CONTROLABLE);
}

// Every change of the effect slider applies the volume and plays sample 1025.
TEST(ConfigWindow, EachEffectSliderChangePlaysTheSample) {
  ConfigRig w;
  ASSERT_TRUE(w.OpenConfig());
  w.Preload(game::ConfigWindow::kSampleSound);
  game::ConfigWindow* c = w.window();
  int plays = 0;
  for (const float x : {0.2f, 0.6f, 0.95f}) {
    engine::Input::Of(*w).Press(0, [&] {
      const auto rect =
          engine::UiSystem::Of(*w).ScreenRect(*engine::RectTransform::Of(c->volume_se.Get()->object()));
      return engine::Vec2{rect->x + rect->width * x, rect->y + rect->height / 2};
    }());
    w.Frame();
    plays += w.Queued(game::ConfigWindow::kSampleSound, Snd::CH::SE_ONESHOT);
    engine::Input::Of(*w).Release(0);
    w.Frame();
  }
  EXPECT_EQ(plays, 3);
  EXPECT_FLOAT_EQ(c->VolumeSE(), 1.0f);
  EXPECT_FLOAT_EQ(c->volume_se.Get()->value, 10);
}

// No on the return question leaves the window as it was; Yes stops every
// channel and requests the title without touching the save file.
TEST(ConfigWindow, TheReturnToTheTitleSavesNothing) {
  ConfigRig w;
  ASSERT_TRUE(w.save().Save());
  ASSERT_TRUE(w.OpenConfig());
  game::ConfigWindow* c = w.window();
  w.Slide(c->volume_bgm.Get(), 0.5f);
  const std::string before = w.SaveBytes();
  w.Tap(*c->object().Find("Panel/BackToTitleButton"));
  game::Dialog_YesNo* ask = nullptr;
  ASSERT_TRUE(w.Until([&] { return (ask = w.Open<game::Dialog_YesNo>()) != nullptr; }, 30));
  EXPECT_EQ(ask->title, game::CommonMessage::Get(*w, 100021));
  w.Frames(40);
  w.Tap(*ask->object().Find("Panel/ButtonNo"));
  w.Frames(40);
  ASSERT_EQ(w.window(), c);
  EXPECT_FALSE(c->IsClose());
  EXPECT_FLOAT_EQ(c->volume_bgm.Get()->value, 5);
  EXPECT_NE(game::SceneControl::nowScene(*w), Scene::TITLE);

  w.Tap(*c->object().Find("Panel/BackToTitleButton"));
  ASSERT_TRUE(w.Until([&] { return (ask = w.Open<game::Dialog_YesNo>()) != nullptr; }, 30));
  w.Frames(40);
  w.Tap(*ask->object().Find("Panel/ButtonYes"));
  ASSERT_TRUE(w.Until([&] { return game::SceneControl::nowScene(*w) == Scene::TITLE; }, 40));
  int stops = 0;
  for (const auto& cmd : Snd::Instance(*w)->Queue()) stops += cmd.ev == Snd::SndObj::EVENT::STOP;
  EXPECT_EQ(stops, Snd::kChannelCount);
  EXPECT_EQ(w.SaveBytes(), before);
}

// The terms open through the URL opener; the licence window is created.
TEST(ConfigWindow, TermsAndLicence) {
  ConfigRig w;
  ASSERT_TRUE(w.OpenConfig());
  w.Tap(*w.window()->object().Find("Panel/TermsButton"));
  auto& opener = static_cast<engine::LocalUrlOpener&>(engine::UrlOpener::Of(*w));
  ASSERT_FALSE(opener.opened().empty());
  EXPECT_EQ(opener.opened().back(), w->settings().GetString("url.terms"));
  w.Tap(*w.window()->object().Find("Panel/LicenseButton"));
  ASSERT_TRUE(w.Until([&] { return w->Find("LicenseDialog") != nullptr; }, 30));
}

}  // namespace
}  // namespace home_test
