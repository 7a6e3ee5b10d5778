/*
 * Checks how components enter and leave a World's table of services, keyed by type. A component
 * built on WorldService registers under its own type when it wakes, and its entry goes when the
 * component ends; HandMade does both steps itself through SetService and ClearService. Most tests
 * add a component, read the entry back through Instance or Service, then destroy something and run
 * a frame, because a queued destroy takes effect only at the frame's end. The last tests cover a
 * second service of one type, which replaces a first already queued for destruction but is refused
 * while the first lives on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::LogLevel;
using engine::SceneObject;
using engine::WorldService;
using testing_support::TestWorld;

namespace {

class Mixer : public WorldService<Mixer> {
 public:
  int volume = 3;
};

// A scene controller base with a wake-up of its own.
class Controller : public Component {
 public:
  int controller_awakes = 0;
  void Awake() override { ++controller_awakes; }
};

// Overriding Awake hides the one that registers, so the override has to call WorldService::Awake
// first. That call also reaches Controller's Awake, which the test sees as a count of exactly one.
class BattleScene : public WorldService<BattleScene, Controller> {
 public:
  bool own_awake = false;
  void Awake() override {
    WorldService::Awake();
    own_awake = true;
  }
};

// The older way: registers and clears by hand.
class HandMade : public Component {
 public:
  void Awake() override { world().SetService<HandMade>(this); }
  // Passing this limits the clear to an entry that still holds this component, so its end cannot
  // remove another's registration.
  void OnDestroy() override { world().ClearService<HandMade>(this); }
};

class WorldServiceTest : public ::testing::Test {
 protected:
  // The new object is active, so the Mixer wakes inside AddComponent and is registered before this
  // returns; no frame has to run first.
  Mixer* AddMixer(const std::string& name) { return world->CreateObject(name)->AddComponent<Mixer>(); }
  TestWorld world;
};

TEST_F(WorldServiceTest, RegistersOnWakeAndIsDroppedWhenItsComponentDies) {
  const struct {
    const char* how;
    void (*kill)(engine::World&, Mixer*);
  } cases[] = {
      {"object destroyed", [](engine::World& w, Mixer* m) { w.Destroy(&m->object()); }},
      {"component destroyed", [](engine::World& w, Mixer* m) { w.Destroy(m); }},
      {"parent destroyed",
       [](engine::World& w, Mixer* m) {
         SceneObject* holder = w.CreateObject("Holder");
         m->object().SetParent(holder);
         w.Destroy(holder);
       }},
      {"destroyed now", [](engine::World& w, Mixer* m) { w.DestroyNow(&m->object()); }},
  };
  // All cases share one world, so each must leave the entry empty: a Mixer left over would make
  // the next AddMixer a second service while the first lives.
  for (const auto& c : cases) {
    Mixer* m = AddMixer("Mixer");
    ASSERT_EQ(Mixer::Instance(*world), m) << c.how;
    c.kill(*world, m);
    // The three queued kinds of destroy need this frame to take effect; DestroyNow does not wait
    // for it.
    world->RunFrames(1);
    EXPECT_EQ(Mixer::Instance(*world), nullptr) << c.how;
    EXPECT_EQ(world->Service<Mixer>(), nullptr) << c.how;
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(WorldServiceTest, ServiceStaysUntilTheEndOfTheFrameItDiesIn) {
  Mixer* m = AddMixer("Mixer");
  world->Destroy(&m->object());
  EXPECT_EQ(Mixer::Instance(*world), m) << "destroy takes effect at the end of the frame";
  world->RunFrames(1);
  EXPECT_EQ(Mixer::Instance(*world), nullptr);
}

TEST_F(WorldServiceTest, WorksOverAComponentBaseWithItsOwnAwake) {
  auto* scene = world->CreateObject("Battle")->AddComponent<BattleScene>();
  EXPECT_EQ(scene->controller_awakes, 1);
  EXPECT_TRUE(scene->own_awake);
  EXPECT_EQ(BattleScene::Instance(*world), scene);
  EXPECT_EQ(world->Service<Controller>(), nullptr) << "registered as its own type only";
  world->Destroy(scene);
  world->RunFrames(1);
  EXPECT_EQ(BattleScene::Instance(*world), nullptr);
}

TEST_F(WorldServiceTest, WakesWhenItsObjectIsFirstActivated) {
  SceneObject* o = world->CreateObject("Sleeping");
  // Must come before AddComponent, since a component added to an active object wakes at once.
  o->SetActive(false);
  auto* m = o->AddComponent<Mixer>();
  EXPECT_EQ(Mixer::Instance(*world), nullptr);
  o->SetActive(true);
  EXPECT_EQ(Mixer::Instance(*world), m);
}

TEST_F(WorldServiceTest, KeptAcrossASceneLoadStays) {
  const auto scenes = world->resources().Root() / "scenes";
  std::filesystem::create_directories(scenes);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load reads it.
  std::ofstream(scenes / "Next.json") << R"({"objects":[{"name":"InNext"}]})";
  Mixer* kept = AddMixer("AppBase");
  world->KeepAcrossScenes(&kept->object());
  auto* hand = world->CreateObject("Local")->AddComponent<HandMade>();
  ASSERT_EQ(world->Service<HandMade>(), hand);
  world->LoadSceneAsync("Next");
  world->RunFrames(1);
  // Proves the scene really changed; otherwise the kept Mixer would pass the next check without
  // having survived anything.
  ASSERT_NE(world->Find("InNext"), nullptr);
  EXPECT_EQ(Mixer::Instance(*world), kept);
  EXPECT_EQ(world->Service<HandMade>(), nullptr) << "the scene's own service went with its scene";
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(WorldServiceTest, SetAndClearByHandStillWork) {
  auto* hand = world->CreateObject("Hand")->AddComponent<HandMade>();
  EXPECT_EQ(world->Service<HandMade>(), hand);
  world->SetService<HandMade>(hand);  // the same object again is fine
  world->ClearService<HandMade>(hand);
  EXPECT_EQ(world->Service<HandMade>(), nullptr);
  // Registered again so that the destroy below has an entry for HandMade's OnDestroy to clear.
  world->SetService<HandMade>(hand);
  world->Destroy(hand);
  world->RunFrames(1);
  EXPECT_EQ(world->Service<HandMade>(), nullptr);

  // A service that is not a component stays until cleared.
  struct Table {
    int rows = 2;
  } table;
  world->SetService<Table>(&table);
  world->RunFrames(1);
  EXPECT_EQ(world->Service<Table>(), &table);
  // Setting null empties the entry. The table is a local while the world belongs to the fixture,
  // so the entry must go before this scope ends.
  world->SetService<Table>(nullptr);
  EXPECT_EQ(world->Service<Table>(), nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(WorldServiceTest, OneComponentUnderTwoTypesIsDroppedFromBoth) {
  Mixer* m = AddMixer("Mixer");
  // Adds a second entry for the same pointer, beside the one made on waking. Mixer has no code of
  // its own to clear this one.
  world->SetService<Component>(m);
  EXPECT_EQ(world->Service<Component>(), m);
  world->Destroy(m);
  world->RunFrames(1);
  EXPECT_EQ(world->Service<Component>(), nullptr);
  EXPECT_EQ(Mixer::Instance(*world), nullptr);
}

TEST_F(WorldServiceTest, SuccessorWakingWhileThePresentOneIsQueuedTakesOver) {
  Mixer* first = AddMixer("Old");
  // Has to precede the second AddMixer: with the first already queued the newcomer takes over,
  // otherwise it would be refused.
  world->Destroy(&first->object());
  Mixer* second = AddMixer("New");
  EXPECT_EQ(Mixer::Instance(*world), second);
  world->RunFrames(1);
  EXPECT_EQ(Mixer::Instance(*world), second) << "the old one's end does not take the new one's entry";
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(WorldServiceTest, ReleaseSecondServiceWhileTheFirstLivesIsLoggedAndTheFirstStays) {
#ifndef NDEBUG
  GTEST_SKIP() << "a build without NDEBUG stops on a second service (see WorldServiceDeathTest)";
#else
  Mixer* first = AddMixer("First");
  Mixer* second = AddMixer("Second");
  EXPECT_EQ(Mixer::Instance(*world), first);
  ASSERT_EQ(world.log.Errors(), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "programming error: service"));
  EXPECT_TRUE(
      world.log.Contains(LogLevel::Error, "set twice by 'Second' while 'First' lives; the first one stays"));
  world->Destroy(second);
  world->RunFrames(1);
  EXPECT_EQ(Mixer::Instance(*world), first) << "the refused one's end leaves the first alone";
  world->RunFrames(1);
  // Still the single error from the refused registration: neither the second one's end nor a
  // further frame logs another.
  EXPECT_EQ(world.log.Errors(), 1);
#endif
}

// Two service components in a scene or template file are bad content: logged
// (in every build), the first stays the service.
TEST_F(WorldServiceTest, SecondServiceFromAFileIsLoggedAndTheFirstStays) {
  // Makes the type name in the JSON below resolve to Mixer.
  world->types().Add<Mixer>("Mixer");
  SceneObject* o = world->Instantiate(
      nlohmann::json::parse(R"({"name":"Twice","components":[{"type":"Mixer"},{"type":"Mixer"}]})"), "test");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Mixer::Instance(*world), o->GetComponent<Mixer>());
  EXPECT_EQ(world.log.Errors(), 1);
  // Both components sit on one object, so the message names it twice.
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "set twice by 'Twice' while 'Twice' lives"));
}

TEST(WorldServiceDeathTest, DebugSecondServiceWhileTheFirstLivesStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "a build with NDEBUG logs and keeps the first service";
#else
  // This style runs the test afresh in a child process instead of only forking. The world is built
  // inside the death statement, so only the child ever creates it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TestWorld world;
        world->CreateObject("First")->AddComponent<Mixer>();
        world->CreateObject("Second")->AddComponent<Mixer>();
      },
      "set twice by 'Second' while 'First' lives");
#endif
}

}  // namespace
