#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "game/frame/SceneController.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/support/TestWorld.h"

using game::Fader;
using game::SceneControl;
using Scene = game::SceneControl::SCENE;
using testing_support::GameWorld;

namespace {

enum class Step : int { INIT = 0, WAIT = 1, DONE = 2 };

// A controller with states of its own, its protected tools opened for the tests.
class StepScene : public game::SceneController<Step> {
 public:
  void Awake() override { AppScene::Awake(); }
  void FixedUpdate() override {
    seen.push_back({State(), cnt_});
    if (next) ChangeState(*next);  // a change made within a step, as a state's end test makes it
    next.reset();
    AppScene::FixedUpdate();
  }
  void Go(Step s) { ChangeState(s); }
  std::optional<Step> next;
  void Mark(int n) { marks.push_back(n); }
  std::function<void(int)> WeakMark() { return Weak(&StepScene::Mark); }
  std::function<void()> WeakLambda() {
    return Weak(this, [](StepScene& s) { s.marks.push_back(-1); });
  }
  void Notice(std::function<void()> then) { OpenNoticeThen(100031, 100032, 100033, std::move(then)); }
  void Leave(Scene to, std::function<void()> at_close) { LeaveTo(to, std::move(at_close)); }

  struct Seen {
    Step state;
    int cnt;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::vector<int> marks;
};

// The initial scene's persistent services (shutter, dialog host, scene
// control) with a controller of its own on top.
class SceneControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    scene = world->CreateObject("StepScene")->AddComponent<StepScene>();
  }
  GameWorld world;
  StepScene* scene = nullptr;
};

TEST_F(SceneControllerTest, CountRestartsAtEveryChange) {
  world->RunFixedSteps(3);
  scene->next = Step::WAIT;  // changed within the next step: the step after reads 0
  world->RunFixedSteps(3);
  scene->next = Step::WAIT;  // the same state again still restarts the count
  world->RunFixedSteps(2);
  scene->Go(Step::DONE);  // changed between steps (a callback): the next step reads -1
  world->RunFixedSteps(2);
  const std::vector<StepScene::Seen> want = {
      {Step::INIT, 0}, {Step::INIT, 1}, {Step::INIT, 2}, {Step::INIT, 3},  {Step::WAIT, 0},
      {Step::WAIT, 1}, {Step::WAIT, 2}, {Step::WAIT, 0}, {Step::DONE, -1}, {Step::DONE, 0}};
  ASSERT_GE(scene->seen.size(), want.size());
  const std::vector<StepScene::Seen> last(scene->seen.end() - static_cast<long>(want.size()),
                                          scene->seen.end());
  EXPECT_EQ(last, want);
  EXPECT_EQ(scene->State(), Step::DONE);
}

TEST_F(SceneControllerTest, WeakCallbacksRunWhileTheControllerLivesAndNeverAfter) {
  auto mark = scene->WeakMark();
  auto lambda = scene->WeakLambda();
  mark(7);
  lambda();
  EXPECT_EQ(scene->marks, (std::vector<int>{7, -1}));
  world->Destroy(&scene->object());
  world->RunFrames(1);
  mark(8);  // the controller is gone: nothing runs, nothing is touched
  lambda();
  SUCCEED();
}

TEST_F(SceneControllerTest, NoticeRunsItsNextStepWhenClosedOrAtOnceWhenItCannotOpen) {
  int closed = 0;
  scene->Notice([&] { ++closed; });
  auto* host = game::DialogRoot::Instance(*world);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->OpenCount(), 1);
  auto* notice = host->object().children().back()->GetComponent<game::Dialog_OK>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(world->RunUntil([&] { return notice->State() == game::DialogBase::STATE::WAIT; }, 60));
  EXPECT_EQ(closed, 0) << "not before the player closes it";
  notice->OnButtonOK();
  ASSERT_TRUE(world->RunUntil([&] { return closed == 1; }, 60));
  EXPECT_EQ(world.log.Errors(), 0);

  world->Destroy(&host->object());  // no dialog host: the notice cannot open
  world->RunFrames(1);
  scene->Notice([&] { ++closed; });
  EXPECT_EQ(closed, 2) << "the next step runs at once";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "the notice 100031 could not be opened"));
}

TEST_F(SceneControllerTest, LeavingClosesTheShutterThenRequestsTheSceneOnTheStepItEnds) {
  world->RunFrames(1);
  const Scene before = SceneControl::nowScene(*world);
  std::vector<std::string> order;
  scene->Leave(Scene::SHOP, [&] {
    order.push_back(Fader::isFadeOutEnd(*world) ? "closed" : "open");
    order.push_back(SceneControl::nowScene(*world) == Scene::SHOP ? "requested" : "not yet");
  });
  EXPECT_EQ(Fader::Mode(*world), Fader::MODE::FADEOUT);
  world->RunFixedSteps(Fader::FADECOMP_FRAME);
  EXPECT_TRUE(order.empty()) << "the shutter still moves";
  EXPECT_EQ(SceneControl::nowScene(*world), before);
  world->RunFixedSteps(1);
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "not yet"}));
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::SHOP);
  ASSERT_TRUE(world->RunUntil([&] { return world->CurrentSceneName() == "Scene_Shop"; }, 10));
}

TEST(SceneControllerWithoutShutter, LeavingRequestsTheSceneAtOnce) {
  testing_support::TestWorld world;
  auto* scene = world->CreateObject("StepScene")->AddComponent<StepScene>();
  world->RunFrames(1);
  bool closed = false;
  scene->Leave(Scene::HOMEMENU, [&] { closed = true; });
  EXPECT_TRUE(closed);
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::HOMEMENU);
}

// Every scene the game can switch to, entered the way the game enters it
// (the scene control's request from the initial scene), runs its first
// second with no error logged.
TEST(SceneFiles, EveryOneOfTheFourteenLoadsAndRunsWithNoErrorLogged) {
  static_assert(SceneControl::kSceneCount == 14);
  for (int i = 0; i < SceneControl::kSceneCount; ++i) {
    const auto scene = static_cast<Scene>(i);
    const std::string name(SceneControl::sceneName[static_cast<std::size_t>(i)]);
    SCOPED_TRACE(name);
    GameWorld world;
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    // The battle starts as the tutorial's (its map is built in), the ending
    // relay from the relay area's selection, as the area map leaves it.
    if (scene == Scene::BATTLE) {
      ASSERT_TRUE(game::Scene_BattleDirectStart::RequestTutorialBattle(*world));
    }
    if (scene == Scene::TOENDING) {
      ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(*world, game::Scene_Battle::kEndingRelayArea));
    }
    SceneControl::SetNowScene(*world, scene);
    std::vector<std::string> entered;
    world->RunUntil(
        [&] {
          if (entered.empty() || entered.back() != world->CurrentSceneName())
            entered.push_back(world->CurrentSceneName());
          return false;
        },
        60);
    EXPECT_NE(std::find(entered.begin(), entered.end(), name), entered.end()) << "was never loaded";
    EXPECT_EQ(world.log.Errors(), 0);
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }
}

}  // namespace
