#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "tests/support/TestWorld.h"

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
