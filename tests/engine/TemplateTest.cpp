#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "tests/support/TestWorld.h"
#include "engine/resource/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include <nlohmann/json.hpp>

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

class Mover : public Component {
 public:
  float speed = 0;
  int count = 0;
  std::vector<int> steps;
  engine::Ref<SceneObject> target;
  engine::Ref<Mover> peer;
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->types()
        .Register<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("steps", &Mover::steps)
        .Field("target", &Mover::target)
        .Field("peer", &Mover::peer);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = world->resources().Root() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  TestWorld world;
};

TEST_F(TemplateTest, InstantiateBindsFieldsAndReferencesInsideTheClone) {
  Write("Prefabs/Thing.json", R"({"name":"Thing","components":[{"type":"Mover","speed":1.5,"count":3,
    "steps":[1,2],"target":"Body/Sprite","peer":"/Body"}],
    "children":[{"name":"Body","components":[{"type":"Mover"}],"children":[{"name":"Sprite"}]}]})");
  auto tmpl = world->resources().LoadTemplate("Prefabs/Thing");
  ASSERT_TRUE(tmpl);
  SceneObject* a = world->Instantiate(*tmpl);
  SceneObject* b = world->Instantiate(*tmpl);
  auto* ma = a->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(ma->speed, 1.5f);
  EXPECT_EQ(ma->count, 3);
  EXPECT_EQ(ma->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(ma->target.Get(), a->Find("Body/Sprite"));
  EXPECT_EQ(ma->peer.Get(), a->Find("Body")->GetComponent<Mover>());
  EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), b->Find("Body/Sprite")) << "each clone points into itself";
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(TemplateTest, UnknownTypeAndFieldAreReportedWithTheirPath) {
  nlohmann::json tree = nlohmann::json::parse(R"({"name":"Root","children":[{"name":"Arm","components":[
      {"type":"Mover","sped":2},{"type":"Nonesuch"},{"type":"Mover","count":"many"}]}]})");
  SceneObject* o = world->Instantiate(tree, "Prefabs/Broken");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                 "Prefabs/Broken: object 'Root/Arm': component 'Mover': unknown field 'sped'"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "object 'Root/Arm': unknown component type 'Nonesuch'"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "field 'count': expected an integer"));
}

TEST_F(TemplateTest, WrongTypedKeysAreLoggedWithTheirPathAndTakeTheirDefault) {
  Write("Prefabs/Base.json", R"({"name":"Base","layer":3,"tag":"base","components":[{"type":"Mover"}]})");
  using Check = bool (*)(SceneObject*);
  const struct {
    const char* json;
    const char* line;  // after "Prefabs/Odd: "
    Check uses_default;
  } cases[] = {
      {R"({"name":5})", "object 'Object': 'name' is not a string",
       [](SceneObject* o) { return o->name() == "Object"; }},
      {R"({"name":"T","tag":7})", "object 'T': 'tag' is not a string",
       [](SceneObject* o) { return o->tag.empty(); }},
      {R"({"name":"T","layer":"x"})", "object 'T': 'layer' is not a number",
       [](SceneObject* o) { return o->layer == 0; }},
      {R"({"name":"T","active":"yes"})", "object 'T': 'active' is not a boolean",
       [](SceneObject* o) { return o->activeSelf(); }},
      {R"({"name":"T","active":null})", "object 'T': 'active' is not a boolean",
       [](SceneObject* o) { return o->activeSelf(); }},
      {R"({"name":"T","transform":{"rotation":"90"}})", "object 'T': 'transform.rotation' is not a number",
       [](SceneObject* o) { return o->local_rotation == 0.0f; }},
      {R"({"name":"T","transform":[1,2]})", "object 'T': 'transform' is not an object",
       [](SceneObject* o) { return o->local_position.x == 0.0f; }},
      {R"({"name":"T","components":[{"type":7},{"type":"Mover","count":2}]})",
       "object 'T': 'components[0].type' is not a string",
       [](SceneObject* o) { return o->components().size() == 1 && o->GetComponent<Mover>()->count == 2; }},
      {R"({"name":"T","components":[5,{"type":"Mover"}]})", "object 'T': 'components[0]' is not an object",
       [](SceneObject* o) { return o->components().size() == 1; }},
      {R"({"name":"T","components":{"type":"Mover"}})", "object 'T': 'components' is not a list",
       [](SceneObject* o) { return o->components().empty(); }},
      {R"({"name":"T","components":[{"type":"Mover","enabled":"no"}]})",
       "object 'T': component 'Mover': 'enabled' is not a boolean",
       [](SceneObject* o) { return o->GetComponent<Mover>()->enabled(); }},
      {R"({"name":"T","children":["Arm",{"name":"Leg"}]})", "object 'T': 'children[0]' is not an object",
       [](SceneObject* o) { return o->children().size() == 1 && o->Find("Leg") != nullptr; }},
      {R"({"name":"T","children":{"name":"Leg"}})", "object 'T': 'children' is not a list",
       [](SceneObject* o) { return o->children().empty(); }},
      {R"({"name":"T","children":[{"name":false,"layer":2}]})", "object 'T/Object': 'name' is not a string",
       [](SceneObject* o) { return o->Find("Object") && o->Find("Object")->layer == 2; }},
      {R"({"name":"T","template":5})", "object 'T': 'template' is not a string",
       [](SceneObject* o) { return o->components().empty(); }},
      // A nested template's own values are the defaults of the node over it.
      {R"({"template":"Prefabs/Base","layer":"x","tag":"own"})", "object 'Base': 'layer' is not a number",
       [](SceneObject* o) {
         return o->layer == 3 && o->tag == "own" && o->GetComponent<Mover>() != nullptr;
       }},
  };
  for (const auto& c : cases) {
    world.log.Clear();
    const nlohmann::json tree = nlohmann::json::parse(c.json);
    SceneObject* o = nullptr;
    EXPECT_NO_THROW(o = world->Instantiate(tree, "Prefabs/Odd")) << c.json;
    ASSERT_NE(o, nullptr) << c.json;
    ASSERT_EQ(world.log.Entries().size(), 1u) << c.json;
    EXPECT_EQ(world.log.Entries()[0].level, engine::LogLevel::Error) << c.json;
    EXPECT_EQ(world.log.Entries()[0].line, std::string("Prefabs/Odd: ") + c.line) << c.json;
    EXPECT_TRUE(c.uses_default(o)) << c.json;
  }
  world->RunFrames(1);  // the game runs on with what was built
}

TEST_F(TemplateTest, AsyncLoadCallsBackOnALaterFrameNullWhenMissing) {
  Write("Prefabs/Here.json", R"({"name":"Here"})");
  int calls = 0;
  engine::TemplateRef got_here, got_missing = std::make_shared<engine::Template>();
  world->resources().LoadTemplateAsync("Prefabs/Here", [&](engine::TemplateRef t) { ++calls, got_here = t; });
  world->resources().LoadTemplateAsync("Prefabs/Gone", [&](engine::TemplateRef t) { ++calls, got_missing = t; });
  EXPECT_EQ(calls, 0);
  world->RunFrames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(got_here);
  EXPECT_FALSE(got_missing);
}

TEST_F(TemplateTest, ReleaseDropsOnlyUnheldTemplates) {
  Write("Prefabs/A.json", R"({"name":"A"})");
  Write("Prefabs/B.json", R"({"name":"B"})");
  auto held = world->resources().LoadTemplate("Prefabs/A");
  world->resources().LoadTemplate("Prefabs/B");
  world->ReleaseUnusedAssets();
  EXPECT_TRUE(world->resources().IsCached("Prefabs/A"));
  EXPECT_FALSE(world->resources().IsCached("Prefabs/B"));
}

TEST(ResourcePath, RefusesPathsThatLeaveTheRoot) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"MasterData/MstArea", true}, {"Prefabs/Dialog/OK.json", true}, {"../x", false},
               {"/etc/passwd", false},       {"a\\b", false},                 {"a/../b", false},
               {"a//b", false},              {"", false},                     {"./a", false}};
  for (const auto& c : cases) EXPECT_EQ(engine::IsSafeResourcePath(c.path), c.safe) << c.path;
}

TEST(ResourcePath, SafeNames) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"MstArea", true}, {"bundle-01.v2", true}, {"under_score", true}, {".hidden", false},
               {"a/b", false},    {"a b", false},         {"", false},            {"..", false}};
  for (const auto& c : cases) EXPECT_EQ(engine::IsSafeName(c.name), c.safe) << c.name;
}

TEST_F(TemplateTest, RefusedResourcePathIsLogged) {
  EXPECT_FALSE(world->resources().LoadText("../settings.json"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "resource path refused"));
}

TEST(Curve, HermiteKeysClampedOutside) {
  engine::Curve linear = engine::Curve::Linear(0, 0, 1, 10);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 10.0f);
  engine::Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);    // smoothstep midpoint
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
}

}  // namespace
