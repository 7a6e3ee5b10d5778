#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "tests/support/TestWorld.h"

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
  void SetUp() override { world->types().Register<Recorder>("Recorder").Field("tag", &Recorder::tag); }
  Recorder* Add(SceneObject* o, const std::string& tag) {
    auto* r = o->AddComponent<Recorder>();
    return r;
  }
  Journal journal;  // outlives the World, whose teardown still reports hooks
  TestWorld world;
};

TEST_F(WorldTest, HooksRunInFixedOrderParentsFirst) {
  // Build the tree in one go through a template so waking happens after binding.
  nlohmann::json tree = {
      {"name", "Root"},
      {"components", {{{"type", "Recorder"}, {"tag", "root"}}}},
      {"children", {{{"name", "Child"}, {"components", {{{"type", "Recorder"}, {"tag", "child"}}}}}}}};
  // The journal is attached after instantiation, so note wake-up through a second tree.
  SceneObject* root = world->Instantiate(tree, "test");
  ASSERT_NE(root, nullptr);
  auto* r = root->GetComponent<Recorder>();
  auto* c = root->Find("Child")->GetComponent<Recorder>();
  r->journal = c->journal = &journal;
  world->RunFrames(1);
  std::vector<std::string> expected = {"root.Start",  "child.Start",  "root.FixedUpdate", "child.FixedUpdate",
                                       "root.Update", "child.Update", "root.LateUpdate",  "child.LateUpdate"};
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

TEST_F(WorldTest, SceneFileWithWrongTypedKeysLoadsWhatIsGood) {
  const auto file = world->resources().Root() / "scenes" / "Odd.json";
  const struct {
    std::string object;  // beside {"name":"Good"} in the scene's objects; empty: "objects" is no list
    const char* line;
    const char* built;  // an object that the scene still has
  } cases[] = {
      {R"({"name":5})", "scene Odd: object 'Object': 'name' is not a string", "Object"},
      {R"({"name":"T","tag":7})", "scene Odd: object 'T': 'tag' is not a string", "T"},
      {R"({"name":"T","layer":"x"})", "scene Odd: object 'T': 'layer' is not a number", "T"},
      {R"({"name":"T","layer":1e300})", "scene Odd: object 'T': 'layer' is out of range", "T"},
      {R"({"name":"T","active":"yes"})", "scene Odd: object 'T': 'active' is not a boolean", "T"},
      {R"({"name":"T","components":[{"type":7},{"type":"Recorder"}]})",
       "scene Odd: object 'T': 'components[0].type' is not a string", "T"},
      {R"({"name":"T","components":[5,{"type":"Recorder"}]})",
       "scene Odd: object 'T': 'components[0]' is not an object", "T"},
      {R"({"name":"T","children":["Arm",{"name":"Leg"}]})",
       "scene Odd: object 'T': 'children[0]' is not an object", "T/Leg"},
      {R"({"name":"T","children":{"name":"Leg"}})", "scene Odd: object 'T': 'children' is not a list", "T"},
      {"5", "scene Odd: 'objects[0]' is not an object", "Good"},
      {"", "scene Odd: 'objects' is not a list", nullptr},
  };
  for (const auto& c : cases) {
    world.log.Clear();
    WriteFile(file, c.object.empty() ? R"({"objects":{"name":"Good"}})"
                                     : R"({"objects":[)" + c.object + R"(,{"name":"Good"}]})");
    std::optional<bool> done;
    world->LoadSceneAsync("Odd", [&](bool ok) { done = ok; });
    EXPECT_NO_THROW(world->RunFrames(1)) << c.object;
    EXPECT_EQ(done, true) << c.object;
    // The load's own info line aside, one error names the fault.
    std::vector<engine::MemoryLogSink::Entry> faults;
    for (const auto& e : world.log.Entries())
      if (e.level != engine::LogLevel::Info) faults.push_back(e);
    ASSERT_EQ(faults.size(), 1u) << c.object;
    EXPECT_EQ(faults[0].level, engine::LogLevel::Error);
    EXPECT_EQ(faults[0].line, c.line);
    if (c.built) {
      EXPECT_NE(world->Find(c.built), nullptr) << c.object;
      EXPECT_NE(world->Find("Good"), nullptr) << c.object;
    } else {
      EXPECT_TRUE(world->roots().empty());
    }
  }
}

TEST_F(WorldTest, UnreadableSceneFileIsLoggedAndKeepsThePresentScene) {
  const auto scenes = world->resources().Root() / "scenes";
  WriteFile(scenes / "Here.json", R"({"objects":[{"name":"Present"}]})");
  world->LoadSceneAsync("Here");
  world->RunFrames(1);
  ASSERT_NE(world->Find("Present"), nullptr);

  std::string deep = R"({"objects":[)";
  for (int i = 0; i < 200000; ++i) deep += R"({"children":[)";
  WriteFile(scenes / "Huge.json", R"({"objects":[{"name":"X","layer":1e400}]})");
  WriteFile(scenes / "Deep.json", deep);
  WriteFile(scenes / "Cut.json", R"({"objects":[)");
  WriteFile(scenes / "List.json", R"([{"name":"X"}])");
  std::filesystem::create_directories(scenes / "Dir.json");
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"Huge", "scene 'Huge' (scenes/Huge.json): number out of range at byte 33"},
      {"Deep", "scene 'Deep' (scenes/Deep.json): nested deeper than 256 levels at byte 1664"},
      {"Cut", "scene 'Cut' (scenes/Cut.json): malformed JSON at byte 13"},
      {"List", "scene 'List' (scenes/List.json): not a scene file (the top level is not an object)"},
      {"Dir", "scene 'Dir' (scenes/Dir.json): is a directory"},
      {"Missing", "scene 'Missing' (scenes/Missing.json): not found"},
      {"../Here", "scene '../Here': refused: not a safe scene name"},
  };
  for (const auto& c : cases) {
    world.log.Clear();
    std::optional<bool> done;
    world->LoadSceneAsync(c.name, [&](bool ok) { done = ok; });
    EXPECT_NO_THROW(world->RunFrames(1)) << c.name;
    EXPECT_EQ(done, false) << c.name;
    ASSERT_EQ(world.log.Entries().size(), 1u) << c.name;
    EXPECT_EQ(world.log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world.log.Entries()[0].line, c.line);
    EXPECT_NE(world->Find("Present"), nullptr) << c.name;
    EXPECT_EQ(world->CurrentSceneName(), "Here");
  }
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

// On its end asks for the end of another object or component, as an owner
// that takes its parts with it does.
class ChainDestroyer : public Component {
 public:
  engine::Ref<SceneObject> next_object;
  engine::Ref<Component> next_component;
  void OnDestroy() override {
    if (SceneObject* o = next_object.Get()) world().Destroy(o);
    if (Component* c = next_component.Get()) world().Destroy(c);
  }
};

TEST_F(WorldTest, DestroyAskedForDuringADestroyEndsAtTheSameEndOfFrame) {
  struct Case {
    const char* what;
    bool first_whole_object;  // the first destroy takes its object, else the component alone
    bool next_whole_object;   // its OnDestroy destroys an object, else a component alone
    int links;                // how many more ends each end asks for
  };
  const Case cases[] = {
      {"object ends an object", true, true, 1},     {"object ends a component", true, false, 1},
      {"component ends an object", false, true, 1}, {"component ends a component", false, false, 1},
      {"a chain of three objects", true, true, 3},  {"a chain of three components", false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A chain of holders: each one's end asks for the next one's.
    std::vector<SceneObject*> objects;
    std::vector<ChainDestroyer*> links;
    for (int i = 0; i <= c.links; ++i) {
      objects.push_back(world->CreateObject("Link" + std::to_string(i)));
      links.push_back(objects.back()->AddComponent<ChainDestroyer>());
      objects.back()->AddComponent<Recorder>();  // the object outlives a component-only end
    }
    for (int i = 0; i < c.links; ++i) {
      if (c.next_whole_object)
        links[i]->next_object.Reset(objects[i + 1]);
      else
        links[i]->next_component.Reset(links[i + 1]);
    }
    std::vector<engine::Ref<ChainDestroyer>> refs;
    std::vector<engine::Ref<SceneObject>> object_refs;
    for (int i = 0; i <= c.links; ++i) {
      refs.emplace_back(links[i]);
      object_refs.emplace_back(objects[i]);
    }
    world->RunFrames(1);
    if (c.first_whole_object)
      world->Destroy(objects.front());
    else
      world->Destroy(links.front());
    world->RunFrames(1);
    for (int i = 0; i <= c.links; ++i) {
      EXPECT_FALSE(refs[i]) << "link " << i << " is gone at the end of the frame of the first";
      const bool object_goes = i == 0 ? c.first_whole_object : c.next_whole_object;
      EXPECT_EQ(static_cast<bool>(object_refs[i]), !object_goes) << "object of link " << i;
    }
    for (auto& o : object_refs)
      if (SceneObject* live = o.Get()) world->Destroy(live);
    world->RunFrames(1);
  }
  EXPECT_EQ(world.log.Errors(), 0);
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

namespace {

// The world position from first principles: each ancestor scales, turns and
// moves the point, from the object up to the root.
engine::Vec3 ReferenceWorldPosition(const SceneObject* o) {
  engine::Vec3 p = o->LocalPosition();
  for (const SceneObject* a = o->parent(); a != nullptr; a = a->parent()) {
    const float r = a->LocalRotation() * 3.14159265358979f / 180.0f;
    const engine::Vec3 s{p.x * a->LocalScale().x, p.y * a->LocalScale().y, p.z * a->LocalScale().z};
    p = engine::Vec3{s.x * std::cos(r) - s.y * std::sin(r), s.x * std::sin(r) + s.y * std::cos(r), s.z} +
        a->LocalPosition();
  }
  return p;
}

}  // namespace

// The cached world transform follows every change that moves an object: its
// own local transform, an ancestor's, and a new parent.
TEST_F(WorldTest, WorldTransformFollowsLocalAndParentChanges) {
  SceneObject* root = world->CreateObject("root");
  SceneObject* mid = world->CreateObject("mid", root);
  SceneObject* leaf = world->CreateObject("leaf", mid);
  SceneObject* other = world->CreateObject("other");
  root->SetLocalPosition({10, 0, 0});
  mid->SetLocalPosition({0, 5, 0});
  mid->SetLocalScale({2, 2, 1});
  leaf->SetLocalPosition({1, 1, 0});
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"nothing", [] {}},
      {"root moves",
       [&] {
         root->SetLocalPosition({-3, 4, 0});
       }},
      {"root turns", [&] { root->SetLocalRotation(90); }},
      {"mid scales",
       [&] {
         mid->SetLocalScale({0.5f, 3, 1});
       }},
      {"leaf moves on x", [&] { leaf->SetLocalPositionX(7); }},
      {"mid changes parent", [&] { mid->SetParent(other); }},
      {"other turns", [&] { other->SetLocalRotation(-30); }},
      {"leaf keeps its world position under root",
       [&] {
         const engine::Vec3 before = leaf->WorldPosition();
         leaf->SetParent(root, true);
         EXPECT_NEAR(leaf->WorldPosition().x, before.x, 1e-4f);
         EXPECT_NEAR(leaf->WorldPosition().y, before.y, 1e-4f);
       }},
  };
  for (const auto& c : cases) {
    c.apply();
    const engine::Vec3 want = ReferenceWorldPosition(leaf);
    EXPECT_NEAR(leaf->WorldPosition().x, want.x, 1e-4f) << c.change;
    EXPECT_NEAR(leaf->WorldPosition().y, want.y, 1e-4f) << c.change;
    float rot = 0;
    for (const SceneObject* a = leaf; a; a = a->parent()) rot += a->LocalRotation();
    EXPECT_FLOAT_EQ(leaf->WorldRotation(), rot) << c.change;
  }
}

// A world rotation set on an object holds under any chain of turned
// ancestors, and its children turn with it.
TEST_F(WorldTest, WorldRotationSetUnderTurnedParentsHolds) {
  SceneObject* root = world->CreateObject("root");
  SceneObject* mid = world->CreateObject("mid", root);
  SceneObject* node = world->CreateObject("node", mid);
  SceneObject* child = world->CreateObject("child", node);
  child->SetLocalRotation(10);
  const struct {
    float root, mid, want;
  } cases[] = {
      {0, 0, 45}, {90, 0, 45}, {90, -30, 0}, {-200, 75, 270}, {33, 12, -51},
  };
  for (const auto& c : cases) {
    root->SetLocalRotation(c.root);
    mid->SetLocalRotation(c.mid);
    node->SetWorldRotation(c.want);
    EXPECT_NEAR(node->WorldRotation(), c.want, 1e-4f) << c.root << " " << c.mid;
    EXPECT_NEAR(child->WorldRotation(), c.want + 10, 1e-4f) << c.root << " " << c.mid;
    // The parents turning later carries the object along again.
    mid->SetLocalRotation(c.mid + 5);
    EXPECT_NEAR(node->WorldRotation(), c.want + 5, 1e-4f) << c.root << " " << c.mid;
  }
  SceneObject* lone = world->CreateObject("lone");
  lone->SetWorldRotation(123);
  EXPECT_FLOAT_EQ(lone->LocalRotation(), 123);
}

namespace {
class OnlyUpdate : public Component {
 public:
  void Update() override {}
};
class FromOnlyUpdate : public OnlyUpdate {
 public:
  void LateUpdate() override {}
};
class HiddenHook : public Component {
  void FixedUpdate() override {}
};
}  // namespace

// A component takes part only in the passes of the hooks its type (or a base
// between it and Component) overrides; a hook it hides counts as overridden.
static_assert(engine::HooksOf<Component>() == 0);
static_assert(engine::HooksOf<OnlyUpdate>() == engine::kHookUpdate);
static_assert(engine::HooksOf<FromOnlyUpdate>() == (engine::kHookUpdate | engine::kHookLateUpdate));
static_assert((engine::HooksOf<HiddenHook>() & engine::kHookFixedUpdate) != 0);

// Start waits for a component to be active and enabled, however late, and
// each hook then runs as often as before: a disabled or deactivated
// component misses its passes and resumes where it left off.
TEST_F(WorldTest, ComponentsStartWhenFirstActiveAndPassesFollowEnableAndActive) {
  SceneObject* holder = world->CreateObject("holder");
  holder->SetActive(false);
  auto* late = holder->AddComponent<Recorder>();
  late->journal = &journal;
  late->tag = "late";
  auto* off = world->CreateObject("off")->AddComponent<Recorder>();
  off->journal = &journal;
  off->tag = "off";
  off->SetEnabled(false);
  journal.lines.clear();
  world->RunFrames(2);
  EXPECT_TRUE(journal.lines.empty());
  holder->SetActive(true);
  off->SetEnabled(true);
  journal.lines.clear();
  world->RunFrames(1);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"late.Start", "off.Start", "late.FixedUpdate", "off.FixedUpdate",
                                      "late.Update", "off.Update", "late.LateUpdate", "off.LateUpdate"}));
  off->SetEnabled(false);
  journal.lines.clear();
  world->RunFrames(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

namespace {
// Notes its Update and then switches another component on or off.
class Switcher : public Component {
 public:
  Journal* journal = nullptr;
  std::string tag;
  Component* target = nullptr;
  bool target_on = false;
  void Update() override {
    journal->lines.push_back(tag);
    if (target) target->SetEnabled(target_on);
  }
};
// Switcher's own hook on a type of its own: a run apart from Switchers.
class TwinSwitcher : public Switcher {};
// A hook of its own that goes on to its base's.
class LoudSwitcher : public Switcher {
 public:
  void Update() override {
    journal->lines.push_back("!");
    Switcher::Update();
  }
};
// Its hook out of the pass's reach by name.
class HiddenSwitcher : public Switcher {
  void Update() override {
    journal->lines.push_back("?");
    Switcher::Update();
  }
};
}  // namespace

// A pass calls each component's own hook in creation order whatever the mix
// of types beside it (long stretches of one type run together), made in the
// World's storage, on the heap or by plain new; a hook that switches a later
// component of its own run off or on is heard in the same pass; after a
// destroyed component's entry is dropped the order holds, and components
// added then join the end.
TEST_F(WorldTest, PassesCallEachComponentsOwnHookInOrderAcrossTypes) {
  SceneObject* o = world->CreateObject("switchers");
  std::vector<Switcher*> s;
  auto add = [&](Component* c, const std::string& tag) {
    auto* made = static_cast<Switcher*>(c);
    made->journal = &journal;
    made->tag = tag;
    s.push_back(made);
  };
  auto lines = [&](const std::vector<std::size_t>& skipped) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) continue;
      if (dynamic_cast<LoudSwitcher*>(s[i])) out.push_back("!");
      if (dynamic_cast<HiddenSwitcher*>(s[i])) out.push_back("?");
      out.push_back(s[i]->tag);
    }
    return out;
  };
  // Stretches long and short of every way of making one.
  for (int i = 0; i < 10; ++i) add(o->AddComponent<Switcher>(), "s" + std::to_string(i));
  add(o->AddComponent<TwinSwitcher>(), "twin");
  for (int i = 0; i < 9; ++i) add(o->AddComponent<LoudSwitcher>(), "loud" + std::to_string(i));
  for (int i = 0; i < 8; ++i)
    add(o->AddComponent(Component::Make<HiddenSwitcher>(), ""), "hid" + std::to_string(i));
  add(o->AddComponent<Switcher>(), "lone");
  for (int i = 0; i < 8; ++i)
    add(o->AddComponent(std::unique_ptr<Component>(new Switcher), ""), "p" + std::to_string(i));
  add(o->AddComponent<TwinSwitcher>(), "twin2");
  world->RunFrames(1);
  EXPECT_EQ(journal.lines, lines({}));

  // s0 switches s2 off, then s1 switches it on again: s2 still runs.
  s[0]->target = s[2];
  s[1]->target = s[2];
  s[1]->target_on = true;
  // The same across stretches: loud0 switches hid3 off.
  s[11]->target = s[23];
  journal.lines.clear();
  world->RunFrames(1);
  EXPECT_EQ(journal.lines, lines({23}));
  // Now only s0's: s2 misses this pass, and the next until switched on.
  s[1]->target = nullptr;
  journal.lines.clear();
  world->RunFrames(1);
  EXPECT_EQ(journal.lines, lines({2, 23}));
  s[0]->target = s[11]->target = nullptr;
  s[2]->SetEnabled(true);
  s[23]->SetEnabled(true);

  // Without the twin the Switchers and the Loud ones meet; the last ones
  // added make a stretch of Switchers after the second twin.
  world->Destroy(s[10]);
  world->RunFrames(1);
  s.erase(s.begin() + 10);
  for (int i = 0; i < 9; ++i) add(o->AddComponent<Switcher>(), "late" + std::to_string(i));
  journal.lines.clear();
  world->RunFrames(2);
  const std::vector<std::string> once = lines({});
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(journal.lines, twice);
}

namespace {

// On enable, adds a sibling with a recorder under its object's parent, which
// grows the list of children an activation walk is going through.
class Adopter : public Component {
 public:
  Journal* journal = nullptr;
  void OnEnable() override {
    SceneObject* o = world().CreateObject("new", object().parent());
    o->SetActive(false);  // so that the recorder wakes with its journal
    auto* r = o->AddComponent<Recorder>();
    r->journal = journal;
    r->tag = "new";
    o->SetActive(true);
  }
};

// An activation walks the children there were when it began, in order, each
// once, also when a hook adds children on the way; so does the deactivation
// after it (children first), now with the added one. Counts on both sides of
// the walk's inline copy of 16.
TEST_F(WorldTest, ActivationWalksTheChildrenItBeganWithInOrder) {
  for (const int count : {1, 16, 17, 40}) {
    journal.lines.clear();
    SceneObject* parent = world->CreateObject("parent");
    parent->SetActive(false);
    std::vector<std::string> on, off;
    for (int i = 0; i < count; ++i) {
      SceneObject* child = world->CreateObject("c", parent);
      auto* r = child->AddComponent<Recorder>();
      r->journal = &journal;
      r->tag = "c" + std::to_string(i);
      if (i == 0) child->AddComponent<Adopter>()->journal = &journal;
      on.push_back(r->tag + ".Awake");
      on.push_back(r->tag + ".OnEnable");
      if (i == 0) {
        on.push_back("new.Awake");
        on.push_back("new.OnEnable");
      }
    }
    parent->SetActive(true);
    EXPECT_EQ(journal.lines, on) << count << " children";
    EXPECT_EQ(parent->children().size(), static_cast<std::size_t>(count) + 1);
    journal.lines.clear();
    for (int i = 0; i < count; ++i) off.push_back("c" + std::to_string(i) + ".OnDisable");
    off.push_back("new.OnDisable");
    parent->SetActive(false);
    EXPECT_EQ(journal.lines, off) << count << " children";
    world->Destroy(parent);
    world->RunFrames(1);
  }
}

}  // namespace
