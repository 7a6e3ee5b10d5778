#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"
#include "engine/resource/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include <nlohmann/json.hpp>

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

// Records every hook it receives into a shared journal.
struct Journal {
  std::vector<std::string> lines;
};

class Recorder : public Component {
 public:
  Journal* journal = nullptr;
  std::string tag;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->lines.push_back(tag + "." + hook);
  }
};

// On waking, adds recorders of its own (as components that build their
// parts do), which moves the object's component list.
class Builder : public Component {
 public:
  Journal* journal = nullptr;
  void Awake() override {
    for (int i = 0; i < 8; ++i) {
      auto* r = object().AddComponent<Recorder>();
      r->journal = journal;
      r->tag = "part" + std::to_string(i);
    }
  }
};

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->types().Register<Recorder>("Recorder").Field("tag", &Recorder::tag);
  }
  Recorder* Add(SceneObject* o, const std::string& tag) {
    auto* r = o->AddComponent<Recorder>();
    return r;
  }
  Journal journal;  // outlives the World, whose teardown still reports hooks
  TestWorld world;
};

TEST_F(WorldTest, HooksRunInFixedOrderParentsFirst) {
  // Build the tree in one go through a template so waking happens after binding.
  nlohmann::json tree = {{"name", "Root"},
                         {"components", {{{"type", "Recorder"}, {"tag", "root"}}}},
                         {"children", {{{"name", "Child"}, {"components", {{{"type", "Recorder"}, {"tag", "child"}}}}}}}};
  // The journal is attached after instantiation, so note wake-up through a second tree.
  SceneObject* root = world->Instantiate(tree, "test");
  ASSERT_NE(root, nullptr);
  auto* r = root->GetComponent<Recorder>();
  auto* c = root->Find("Child")->GetComponent<Recorder>();
  r->journal = c->journal = &journal;
  world->RunFrames(1);
  std::vector<std::string> expected = {"root.Start", "child.Start", "root.FixedUpdate", "child.FixedUpdate",
                                       "root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"};
  EXPECT_EQ(journal.lines, expected);

  journal.lines.clear();
  world->Destroy(root);
  EXPECT_TRUE(journal.lines.empty()) << "destroy waits for the end of the frame";
  EXPECT_NE(root->GetComponent<Recorder>(), nullptr);
  world->RunFrames(1);
  // The frame still ran for the object, then children went first.
  expected = {"root.FixedUpdate", "child.FixedUpdate", "root.Update",     "child.Update",   "root.LateUpdate",
              "child.LateUpdate", "child.OnDisable",   "child.OnDestroy", "root.OnDisable", "root.OnDestroy"};
  EXPECT_EQ(journal.lines, expected);
  EXPECT_EQ(world->Find("Root"), nullptr);
}

TEST_F(WorldTest, AwakeAndEnableRunOnActivationOnly) {
  SceneObject* o = world->CreateObject("Sleeper");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->journal = &journal;
  r->tag = "s";
  world->RunFrames(1);
  EXPECT_TRUE(journal.lines.empty());
  o->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable"}));
}

TEST_F(WorldTest, ComponentsAddedWhileWakingWakeOnceAndTheRestOfTheObjectStillWakes) {
  SceneObject* o = world->CreateObject("Assembly");
  o->SetActive(false);
  o->AddComponent<Builder>()->journal = &journal;
  auto* after = o->AddComponent<Recorder>();
  after->journal = &journal;
  after->tag = "after";
  o->SetActive(true);
  world->RunFrames(1);  // the parts learn their journal after waking; Start shows they are live
  int starts = 0, after_awakes = 0;
  for (const auto& line : journal.lines) {
    starts += line.ends_with(".Start") ? 1 : 0;
    after_awakes += line == "after.Awake" ? 1 : 0;
  }
  EXPECT_EQ(starts, 9) << "the eight parts and the recorder already there, once each";
  EXPECT_EQ(after_awakes, 1);
}

TEST_F(WorldTest, RefReadsEmptyAfterDestroy) {
  SceneObject* o = world->CreateObject("Target");
  auto* r = o->AddComponent<Recorder>();
  engine::Ref<SceneObject> obj_ref(o);
  engine::Ref<Recorder> comp_ref(r);
  EXPECT_EQ(obj_ref.Get(), o);
  EXPECT_EQ(comp_ref.Get(), r);
  world->Destroy(o);
  EXPECT_TRUE(obj_ref) << "still alive until the end of the frame";
  world->RunFrames(1);
  EXPECT_FALSE(obj_ref);
  EXPECT_FALSE(comp_ref);
  // A new object reusing the slot does not revive the old handle.
  world->CreateObject("Other")->AddComponent<Recorder>();
  EXPECT_FALSE(obj_ref);
  EXPECT_FALSE(comp_ref);
}

TEST_F(WorldTest, SceneLoadReplacesSceneButKeepsKeptObjects) {
  const auto res = world->resources().Root();
  WriteFile(res / "scenes" / "A.json", R"({"objects":[{"name":"InA"}]})");
  WriteFile(res / "scenes" / "B.json", R"({"objects":[{"name":"InB"}]})");
  bool done = false;
  world->LoadSceneAsync("A", [&](bool ok) { done = ok; });
  EXPECT_FALSE(done) << "a scene completes on a later frame";
  world->RunFrames(1);
  EXPECT_TRUE(done);
  ASSERT_NE(world->Find("InA"), nullptr);
  SceneObject* kept = world->CreateObject("Kept");
  SceneObject* child = world->CreateObject("KeptChild", kept);
  world->KeepAcrossScenes(child);
  world->LoadSceneAsync("B");
  world->RunFrames(1);
  EXPECT_EQ(world->Find("InA"), nullptr);
  EXPECT_NE(world->Find("InB"), nullptr);
  EXPECT_EQ(world->Find("Kept/KeptChild"), child);
  EXPECT_EQ(world->CurrentSceneName(), "B");

  world->LoadSceneAsync("Missing");
  world->RunFrames(1);
  EXPECT_EQ(world->CurrentSceneName(), "B");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "scene 'Missing'"));
}

TEST_F(WorldTest, TimeScaleSetsFixedStepsAndZeroRunsNone) {
  world->SetTimeScale(0.5f);
  world->RunFrames(10);
  EXPECT_EQ(world->time().fixed_step_count, 5);
  world->SetTimeScale(0.0f);
  world->RunFrames(10);
  EXPECT_EQ(world->time().fixed_step_count, 5);
  EXPECT_EQ(world->time().frame_count, 20);
}

TEST_F(WorldTest, ServicesAndStateBelongToOneWorld) {
  TestWorld other;
  auto* r = world->CreateObject("S")->AddComponent<Recorder>();
  world->SetService<Recorder>(r);
  EXPECT_EQ(world->Service<Recorder>(), r);
  EXPECT_EQ(other->Service<Recorder>(), nullptr);
  world->State<Journal>().lines.push_back("x");
  EXPECT_TRUE(other->State<Journal>().lines.empty());
  other->ClearService<Recorder>(r);
  world->ClearService<Recorder>(nullptr);
  EXPECT_EQ(world->Service<Recorder>(), r) << "only the registered service clears itself";
}

// Destroys itself from its own Update on the frame it is told to.
class SelfDestroyer : public Recorder {
 public:
  bool destroy_now = false;
  void Update() override {
    Recorder::Update();
    if (destroy_now) world().Destroy(this);
  }
};

TEST_F(WorldTest, ComponentDestroyingItselfEndsAtTheEndOfTheFrameAndHearsNothingAfter) {
  SceneObject* o = world->CreateObject("Self");
  auto* d = o->AddComponent<SelfDestroyer>();
  auto* neighbour = o->AddComponent<Recorder>();
  d->journal = neighbour->journal = &journal;
  d->tag = "self";
  neighbour->tag = "next";
  engine::Ref<SelfDestroyer> ref(d);
  world->RunFrames(1);
  journal.lines.clear();
  d->destroy_now = true;
  world->RunFrames(1);
  const std::vector<std::string> expected = {"self.FixedUpdate", "next.FixedUpdate", "self.Update",
                                             "next.Update",      "self.LateUpdate",  "next.LateUpdate",
                                             "self.OnDisable",   "self.OnDestroy"};
  EXPECT_EQ(journal.lines, expected);
  EXPECT_FALSE(ref);
  journal.lines.clear();
  world->RunFrames(2);
  for (const auto& line : journal.lines) EXPECT_FALSE(line.starts_with("self.")) << line;
  EXPECT_EQ(o->GetComponent<SelfDestroyer>(), nullptr);
  EXPECT_EQ(o->GetComponent<Recorder>(), neighbour) << "the object and its other components live on";
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(WorldTest, ComponentDestroyedTwiceAndWithItsObjectEndsOnce) {
  SceneObject* o = world->CreateObject("Twice");
  auto* r = o->AddComponent<Recorder>();
  r->journal = &journal;
  r->tag = "r";
  world->Destroy(r);
  world->Destroy(r);
  world->Destroy(o);
  world->RunFrames(1);
  int destroys = 0;
  for (const auto& line : journal.lines) destroys += line == "r.OnDestroy" ? 1 : 0;
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(world->Find("Twice"), nullptr);
}

TEST_F(WorldTest, LongFrameRunsAtMostTheCappedFixedStepsAndDropsTheRest) {
  world->time().max_fixed_steps_per_frame = 5;
  world->Frame(5.0);
  EXPECT_EQ(world->time().fixed_step_count, 5) << "300 steps were due; the hitch is clamped";
  world->Frame(world->time().fixed_delta);
  EXPECT_EQ(world->time().fixed_step_count, 6) << "the dropped steps do not come back later";

  TestWorld uncapped;  // manual and headless runs: no cap
  uncapped->Frame(5.0);
  EXPECT_EQ(uncapped->time().fixed_step_count, 300);
}

}  // namespace
