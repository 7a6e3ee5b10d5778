#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/ParamCurve.h"
#include "game/frame/AttributionInitializer.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/frame/bundles/VYRAssetBundleManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/widgets/TapEffect.h"
#include "game/net/ConnectionView.h"
#include "game/story/RewardGetter.h"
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
  // Every component of type T in the World, inactive ones included.
  template <class T>
  std::vector<engine::Component*> All() {
    std::vector<engine::Component*> found;
    for (engine::SceneObject* root : world->roots()) {
      std::vector<T*> in_root;
      root->GetComponentsInChildren<T>(in_root, true);
      found.insert(found.end(), in_root.begin(), in_root.end());
    }
    return found;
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

// Every persistent service of the initial scene: one of each in the World,
// and the same one after two scene switches. (The request runner is no
// component: it sends through the World's own HTTP client.)
TEST_F(SceneControlTest, ServicesOfTheInitialSceneStayTheSameOnesAcrossSwitches) {
  struct Service {
    const char* name;
    std::function<std::vector<engine::Component*>()> all;  // every one in the World
    std::function<engine::Component*()> instance;          // the one the game reaches, where it has one
  };
  const std::vector<Service> services = {
      {"SceneControl", [&] { return All<SceneControl>(); }, nullptr},
      {"VYRAds", [&] { return All<game::VYRAds>(); },
       [&]() -> engine::Component* {
         auto controls = All<SceneControl>();
         return controls.size() == 1 ? static_cast<SceneControl*>(controls[0])->ads.Get() : nullptr;
       }},
      {"Fader", [&] { return All<Fader>(); }, [&] { return world->State<Fader::State>().instance.Get(); }},
      {"DialogRoot", [&] { return All<game::DialogRoot>(); },
       [&] { return game::DialogRoot::Instance(*world); }},
      {"ConnectionView", [&] { return All<game::ConnectionView>(); },
       [&] { return game::ConnectionView::Instance(*world); }},
      {"PrefabFactory", [&] { return All<game::PrefabFactory>(); },
       [&] { return game::PrefabFactory::Instance(*world); }},
      {"AssetBundleLoader", [&] { return All<game::AssetBundleLoader>(); },
       [&] { return game::AssetBundleLoader::Instance(*world); }},
      {"VYRAssetBundleManager", [&] { return All<game::VYRAssetBundleManager>(); },
       [&] { return game::VYRAssetBundleManager::Instance(*world); }},
      {"ParamCurve", [&] { return All<game::ParamCurve>(); },
       [&] { return game::ParamCurve::Instance(*world); }},
      {"CriticalErrorManager", [&] { return All<game::CriticalErrorManager>(); },
       [&] { return game::CriticalErrorManager::Instance(*world); }},
      {"CommonHeader", [&] { return All<game::CommonHeader>(); },
       [&] { return game::CommonHeader::Instance(*world); }},
      {"TapEffect", [&] { return All<game::TapEffect>(); }, nullptr},
      {"RewardGetter", [&] { return All<game::RewardGetter>(); },
       [&] { return game::RewardGetter::Instance(*world); }},
      {"AttributionInitializer", [&] { return All<game::AttributionInitializer>(); }, nullptr},
      {"Snd", [&] { return All<game::Snd>(); }, [&] { return game::Snd::Instance(*world); }},
  };
  std::vector<engine::Ref<engine::Component>> woken;
  for (const Service& s : services) {
    const auto found = s.all();
    ASSERT_EQ(found.size(), 1u) << s.name << " lives once";
    if (s.instance) {
      EXPECT_EQ(s.instance(), found[0]) << s.name << " is the service";
    }
    woken.emplace_back(found[0]);
  }
  world->RunFrames(2);
  ASSERT_EQ(world->CurrentSceneName(), "Scene_Title");
  SceneControl::SetNowScene(*world, Scene::HOMEMENU);
  world->RunFrames(2);
  ASSERT_EQ(world->CurrentSceneName(), "Scene_HomeMenu");
  for (std::size_t i = 0; i < services.size(); ++i) {
    const Service& s = services[i];
    EXPECT_TRUE(woken[i]) << s.name << " lives on";
    const auto found = s.all();
    ASSERT_EQ(found.size(), 1u) << s.name << " still lives once";
    EXPECT_EQ(found[0], woken[i].Get()) << s.name << " is still the same one";
    if (s.instance) {
      EXPECT_EQ(s.instance(), woken[i].Get()) << s.name << " is still the service";
    }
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
