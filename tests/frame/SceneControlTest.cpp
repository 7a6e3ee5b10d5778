#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/ParamCurve.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "tests/support/TestWorld.h"

using game::Fader;
using game::SceneControl;
using Scene = game::SceneControl::SCENE;
using testing_support::GameWorld;

namespace {

class SceneControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->LoadSceneAsync("Scene_Initialize");
    world->RunFrames(1);  // the initial scene wakes and loads the tables
  }
  GameWorld world;
};

TEST_F(SceneControlTest, InitialSceneRequestsTheTitleOnItsFirstFixedStep) {
  EXPECT_EQ(world->CurrentSceneName(), "Scene_Initialize");
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::TITLE);
  world->RunFrames(1);  // SceneControl's next fixed step starts the load
  EXPECT_EQ(SceneControl::oldScene(*world), Scene::TITLE);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_Initialize");
  world->RunFrames(1);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_Title");
  EXPECT_NE(world->Find("AppBase/sound/ch9"), nullptr) << "persistent services survive the switch";
}

TEST_F(SceneControlTest, ServicesOfTheInitialSceneStayTheSameOnesAcrossSwitches) {
  struct Service {
    const char* name;
    std::function<engine::Component*()> instance;
  };
  const std::vector<Service> services = {
      {"ParamCurve", [&] { return game::ParamCurve::Instance(*world); }},
      {"CriticalErrorManager", [&] { return game::CriticalErrorManager::Instance(*world); }},
      {"Snd", [&] { return game::Snd::Instance(*world); }},
      {"DialogRoot", [&] { return game::DialogRoot::Instance(*world); }},
      {"CommonHeader", [&] { return game::CommonHeader::Instance(*world); }},
      {"PrefabFactory", [&] { return game::PrefabFactory::Instance(*world); }},
  };
  std::vector<engine::Ref<engine::Component>> woken;
  for (const Service& s : services) {
    ASSERT_NE(s.instance(), nullptr) << s.name;
    woken.emplace_back(s.instance());
  }
  world->RunFrames(2);
  ASSERT_EQ(world->CurrentSceneName(), "Scene_Title");
  SceneControl::SetNowScene(*world, Scene::HOMEMENU);
  world->RunFrames(2);
  ASSERT_EQ(world->CurrentSceneName(), "Scene_HomeMenu");
  for (std::size_t i = 0; i < services.size(); ++i) {
    EXPECT_TRUE(woken[i]) << services[i].name << " lives on";
    EXPECT_EQ(services[i].instance(), woken[i].Get()) << services[i].name << " is still the service";
  }
}

TEST_F(SceneControlTest, DataErrorNoticeOpensWithItsTextsAndItsOkReturnsToTheTitle) {
  world->RunFrames(2);
  SceneControl::SetNowScene(*world, Scene::HOMEMENU);
  world->RunFrames(2);
  ASSERT_EQ(world->CurrentSceneName(), "Scene_HomeMenu");
  auto* manager = game::CriticalErrorManager::Instance(*world);
  ASSERT_NE(manager, nullptr);
  manager->ShowDataSaveError();
  auto* host = game::DialogRoot::Instance(*world);
  ASSERT_EQ(host->OpenCount(), 1);
  auto* notice = host->object().children().back()->GetComponent<game::Dialog_OK>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(world->RunUntil([&] { return notice->State() == game::DialogBase::STATE::WAIT; }, 60));
  EXPECT_EQ(notice->title_label->text, "Data Error");
  EXPECT_EQ(notice->button_label->text, "OK");
  notice->OnButtonOK();
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_Title"; }, 180));
}

TEST_F(SceneControlTest, RequestIsTakenOnTheNextFixedStepAndOnlyTheLastCounts) {
  world->RunFrames(2);
  SceneControl::SetNowScene(*world, Scene::SHOP);
  SceneControl::SetNowScene(*world, Scene::HOMEMENU);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_Title");
  world->RunFrames(1);  // fixed step: the load starts
  world->RunFrames(1);  // the load completes
  EXPECT_EQ(world->CurrentSceneName(), "Scene_HomeMenu");
}

TEST_F(SceneControlTest, RequestingTheLoadedSceneLoadsNothing) {
  world->RunFrames(2);
  engine::SceneObject* camera = world->Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  SceneControl::SetNowScene(*world, Scene::TITLE);
  world->RunFrames(3);
  EXPECT_EQ(world->Find("Main Camera"), camera);
  SceneControl::SetNowScene(*world, static_cast<Scene>(14));
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::TITLE);
}

TEST_F(SceneControlTest, FadeOutEndsOnTheSixteenthStepAndIgnoresFadeIn) {
  Fader::FadeOut(*world);
  world->RunFixedSteps(15);
  EXPECT_FALSE(Fader::isEnd(*world));
  Fader::FadeIn(*world);  // ignored while the fade runs
  EXPECT_EQ(Fader::Mode(*world), Fader::MODE::FADEOUT);
  world->RunFixedSteps(1);
  EXPECT_TRUE(Fader::isEnd(*world));
  EXPECT_TRUE(Fader::isFadeOutEnd(*world));
  engine::SceneObject* band = world->Find("AppBase/Fader/Top");
  EXPECT_EQ(band->LocalScale(), (engine::Vec3{1, 1, 1}));

  Fader::FadeIn(*world);
  world->RunFixedSteps(8);
  EXPECT_NEAR(band->LocalScale().y, 1.0f - 8.0f / 15.0f, 1e-5);
  world->RunFixedSteps(8);
  EXPECT_EQ(Fader::Mode(*world), Fader::MODE::FADEIN_COMPLETE);
  EXPECT_EQ(band->LocalScale(), (engine::Vec3{0, 0, 0}));
}

TEST(SceneNames, FourteenScenesInOrderEachWithAFile) {
  GameWorld world;
  EXPECT_EQ(SceneControl::sceneName[static_cast<int>(Scene::BATTLE)], "Scene_Battle");
  EXPECT_EQ(SceneControl::sceneName[static_cast<int>(Scene::TOSPENEMY)], "Scene_ToSpEnemy");
  for (auto name : SceneControl::sceneName)
    EXPECT_TRUE(world->resources().Exists("scenes/" + std::string(name) + ".json")) << name;
}

TEST(FaderBeforeWaking, CallsAreIgnored) {
  testing_support::TestWorld world;
  Fader::FadeOut(*world);
  EXPECT_EQ(Fader::Mode(*world), Fader::MODE::STANDBY);
  EXPECT_TRUE(Fader::isEnd(*world));
}

}  // namespace
