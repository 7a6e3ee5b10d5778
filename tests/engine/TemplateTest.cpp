/*
 * Builds SceneObject trees from JSON and checks both the objects and the log lines that faulty
 * data leaves. Text goes through Write into the world's resource root, is loaded as a template,
 * and Instantiate turns a template or a plain JSON tree into objects with bound components; Clone
 * later repeats this from the data an object was built from. Mover must be registered before a
 * tree that names it is built, because components are looked up by type name. A fault costs the
 * part of the tree it sits in, not the whole tree. The checks of path and name rules and the curve
 * tests need no world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

// Test component with one field for each kind of binding tried here: float, integer, list,
// reference to an object and reference to a component. In JSON both references are written as
// object paths.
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
    // Runs before each test body, so the trees can name "Mover" and these fields; an unregistered
    // type or field name would be logged as an error.
    world->types()
        .Register<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("steps", &Mover::steps)
        .Field("target", &Mover::target)
        .Field("peer", &Mover::peer);
  }
  // Takes a path with its extension, whereas LoadTemplate is given the same path without ".json".
  // The stream is a temporary, so the file is closed before a test loads it.
  void Write(const std::string& rel, const std::string& text) {
    auto p = world->resources().Root() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // The arrow reaches the engine's world and the dot reaches the recorded log. Googletest makes a
  // new fixture for each test, so objects, cache and log start fresh.
  TestWorld world;
};

// Both references name children of the object that carries the component, so they can be bound
// only once those children exist. "peer" names an object, but its field has a component type, so
// it binds to the Mover on Body.
TEST_F(TemplateTest, InstantiateBindsFieldsAndReferencesInsideTheClone) {
  Write("Prefabs/Thing.json", R"({"name":"Thing","components":[{"type":"Mover","speed":1.5,"count":3,
    "steps":[1,2],"target":"Body/Sprite","peer":"/Body"}],
    "children":[{"name":"Body","components":[{"type":"Mover"}],"children":[{"name":"Sprite"}]}]})");
  auto tmpl = world->resources().LoadTemplate("Prefabs/Thing");
  ASSERT_TRUE(tmpl);
  SceneObject* a = world->Instantiate(*tmpl);
  // A second copy of the same template, needed to tell references bound per copy from references
  // shared through the template.
  SceneObject* b = world->Instantiate(*tmpl);
  auto* ma = a->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(ma->speed, 1.5f);
  EXPECT_EQ(ma->count, 3);
  EXPECT_EQ(ma->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(ma->target.Get(), a->Find("Body/Sprite"));
  EXPECT_EQ(ma->peer.Get(), a->Find("Body")->GetComponent<Mover>());
  EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), b->Find("Body/Sprite"))
      << "each clone points into itself";
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(TemplateTest, UnknownTypeAndFieldAreReportedWithTheirPath) {
  // Arm carries three separate faults: a misspelt field, an unknown type and a value of the wrong
  // type. Each must be reported, so the first may not end the build.
  nlohmann::json tree = nlohmann::json::parse(R"({"name":"Root","children":[{"name":"Arm","components":[
      {"type":"Mover","sped":2},{"type":"Nonesuch"},{"type":"Mover","count":"many"}]}]})");
  // The second argument is only a label for the tree; it opens the log lines, as "Prefabs/Broken:
  // " does below.
  SceneObject* o = world->Instantiate(tree, "Prefabs/Broken");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(world.log.Contains(
      engine::LogLevel::Error, "Prefabs/Broken: object 'Root/Arm': component 'Mover': unknown field 'sped'"));
  EXPECT_TRUE(
      world.log.Contains(engine::LogLevel::Error, "object 'Root/Arm': unknown component type 'Nonesuch'"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "field 'count': expected an integer"));
}

// Each tree holds a single fault, and the loop demands exactly one log entry, so a fault may
// neither go unnoticed nor be reported twice. The check then shows that the faulty key took its
// default while its neighbours were still used. For example, a components list of 5 and a Mover
// logs 'components[0]' and still builds the Mover. 1e300 is a valid double and so gets past the
// JSON parser, but it is too large for a layer.
TEST_F(TemplateTest, WrongTypedKeysAreLoggedWithTheirPathAndTakeTheirDefault) {
  // Used by the last case, where a node is laid over this template.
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
      {R"({"name":"T","layer":1e300})", "object 'T': 'layer' is out of range",
       [](SceneObject* o) { return o->layer == 0; }},
      {R"({"name":"T","active":"yes"})", "object 'T': 'active' is not a boolean",
       [](SceneObject* o) { return o->activeSelf(); }},
      {R"({"name":"T","active":null})", "object 'T': 'active' is not a boolean",
       [](SceneObject* o) { return o->activeSelf(); }},
      {R"({"name":"T","transform":{"rotation":"90"}})", "object 'T': 'transform.rotation' is not a number",
       [](SceneObject* o) { return o->LocalRotation() == 0.0f; }},
      {R"({"name":"T","transform":[1,2]})", "object 'T': 'transform' is not an object",
       [](SceneObject* o) { return o->LocalPosition().x == 0.0f; }},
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
         // The faulty layer falls back to the 3 of Prefabs/Base and not to the plain default 0,
         // while the valid tag replaces "base" and the Mover is inherited.
         return o->layer == 3 && o->tag == "own" && o->GetComponent<Mover>() != nullptr;
       }},
  };
  for (const auto& c : cases) {
    // Entries are counted per case, so lines from the previous one must go first.
    world.log.Clear();
    const nlohmann::json tree = nlohmann::json::parse(c.json);
    SceneObject* o = nullptr;
    EXPECT_NO_THROW(o = world->Instantiate(tree, "Prefabs/Odd")) << c.json;
    ASSERT_NE(o, nullptr) << c.json;
    ASSERT_EQ(world.log.Entries().size(), 1u) << c.json;
    EXPECT_EQ(world.log.Entries()[0].level, engine::LogLevel::Error) << c.json;
    // Compares the whole line, so the label, the object path and the wording are all fixed by the
    // table.
    EXPECT_EQ(world.log.Entries()[0].line, std::string("Prefabs/Odd: ") + c.line) << c.json;
    EXPECT_TRUE(c.uses_default(o)) << c.json;
  }
  world->RunFrames(1);  // the game runs on with what was built
}

// {"name":"L","children":[{"name":"L","children":[...]}]}, `levels` objects deep.
nlohmann::json TallTree(int levels) {
  // The innermost object, already one level, which is why the loop starts at 1. Each pass wraps
  // the tree in a new parent, so 3 levels take two passes. Moving the tree avoids copying all the
  // levels built so far at each pass.
  nlohmann::json tree = {{"name", "L"}};
  for (int i = 1; i < levels; ++i)
    tree = {{"name", "L"}, {"children", nlohmann::json::array({std::move(tree)})}};
  return tree;
}

// The path of the deepest object in a TallTree of that many levels: 3 gives "L/L/L". At least 1 is
// expected, since the result starts with one name.
std::string TallPath(int levels) {
  std::string path = "L";
  for (int i = 1; i < levels; ++i) path += "/L";
  return path;
}

TEST_F(TemplateTest, BadTemplateFileLoadsAsNullAndItsUsersGoOn) {
  std::string deep;
  // Each piece is 24 bytes long and opens two JSON levels, an object and a list. The first 128
  // pieces fill 256 levels in 3072 bytes, so the error is due at byte 3073. The missing closing
  // brackets do not matter, because the limit is hit long before the end of the text.
  for (int i = 0; i < 200000; ++i) deep += R"({"name":"D","children":[)";
  // Unlike 1e300, 1e400 does not fit a double, so the whole file is refused at its number, which
  // begins at byte 21.
  Write("Prefabs/Huge.json", R"({"name":"H","layer":1e400})");
  Write("Prefabs/Deep.json", deep);
  // Only 8 bytes long, so the parser misses the value at byte 9, one past the end.
  Write("Prefabs/Cut.json", R"({"name":)");
  // Valid JSON, so this gets through the parser and is refused only for not being an object.
  Write("Prefabs/List.json", "[1]");
  // A folder with exactly the name that is asked for, and at this point no Dir.json beside it.
  std::filesystem::create_directories(world->resources().Root() / "Prefabs" / "Dir");
  const struct {
    const char* path;
    const char* line;
  } cases[] = {
      {"Prefabs/Huge", "template Prefabs/Huge: number out of range at byte 21"},
      {"Prefabs/Deep", "template Prefabs/Deep: nested deeper than 256 levels at byte 3073"},
      {"Prefabs/Cut", "template Prefabs/Cut: malformed JSON at byte 9"},
      {"Prefabs/List", "template Prefabs/List: not a JSON object tree"},
      {"Prefabs/Dir", "template Prefabs/Dir: is a directory"},
  };
  for (const auto& c : cases) {
    world.log.Clear();
    EXPECT_EQ(world->resources().LoadTemplate(c.path), nullptr) << c.path;
    ASSERT_EQ(world.log.Entries().size(), 1u) << c.path;
    EXPECT_EQ(world.log.Entries()[0].level, engine::LogLevel::Error) << c.path;
    EXPECT_EQ(world.log.Entries()[0].line, c.line);

    bool called = false;
    // Starts non-null, so a null afterwards can only have come from the callback.
    engine::TemplateRef got = std::make_shared<engine::Template>();
    // The callback refers to locals of this pass, so the frame that calls it has to run before the
    // pass ends.
    world->resources().LoadTemplateAsync(c.path, [&](engine::TemplateRef t) { called = true, got = t; });
    world->RunFrames(1);
    EXPECT_TRUE(called) << c.path;
    EXPECT_EQ(got, nullptr) << c.path;

    // A tree that uses it keeps everything else.
    const nlohmann::json host = {{"name", "Host"},
                                 {"children", {{{"template", c.path}}, {{"name", "Fine"}}}}};
    // The host tree has one child that uses the failed template and one plain child. The first is
    // dropped and the second is built, which leaves one child.
    SceneObject* o = world->Instantiate(host, "Prefabs/Host");
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_EQ(o->children().size(), 1u) << c.path;
    EXPECT_NE(o->Find("Fine"), nullptr) << c.path;
  }
  // A folder beside a file of the same name does not hide the file.
  Write("Prefabs/Dir.json", R"({"name":"FromFile"})");
  // The same path returned null in the loop, so an earlier failure must not be remembered as the
  // answer.
  ASSERT_NE(world->resources().LoadTemplate("Prefabs/Dir"), nullptr);
  world->RunFrames(1);
}

// A template that reaches itself through its children would expand without end. The chain in the
// log starts at the template that comes round again, not at the outer tree, so "scene Town" is
// only the label in front. From Prefabs/A the build enters B, meets A again, skips that child and
// goes on to BKeep.
TEST_F(TemplateTest, TemplateCycleIsLoggedWithItsChainAndSkipped) {
  Write("Prefabs/Self.json", R"({"name":"Self","children":[{"name":"Keep"},{"template":"Prefabs/Self"}]})");
  Write("Prefabs/A.json", R"({"name":"A","children":[{"template":"Prefabs/B"}]})");
  Write("Prefabs/B.json", R"({"name":"B","children":[{"template":"Prefabs/A"},{"name":"BKeep"}]})");
  const struct {
    const char* tree;    // a template path, or a tree when it starts with "{"
    const char* source;  // for a tree
    const char* line;
    const char* kept;  // a path from the instantiated root that is built
  } cases[] = {
      {"Prefabs/Self", nullptr,
       "Prefabs/Self: under object 'Self': template cycle Prefabs/Self -> Prefabs/Self; the object is "
       "skipped",
       "Keep"},
      {"Prefabs/A", nullptr,
       "Prefabs/A: under object 'A/B': template cycle Prefabs/A -> Prefabs/B -> Prefabs/A; the object is "
       "skipped",
       "B/BKeep"},
      {R"({"name":"Root","children":[{"template":"Prefabs/A"},{"name":"Other"}]})", "scene Town",
       "scene Town: under object 'Root/A/B': template cycle Prefabs/A -> Prefabs/B -> Prefabs/A; the object "
       "is skipped",
       "A/B/BKeep"},
      {R"({"name":"Root","children":[{"template":"Prefabs/Self"}]})", "scene Town",
       "scene Town: under object 'Root/Self': template cycle Prefabs/Self -> Prefabs/Self; the object is "
       "skipped",
       "Self/Keep"},
  };
  for (const auto& c : cases) {
    world.log.Clear();
    SceneObject* o = nullptr;
    // The first character tells the two kinds of case apart. A loaded template needs no label
    // here, because its own path opens the log line.
    if (c.tree[0] == '{') {
      o = world->Instantiate(nlohmann::json::parse(c.tree), c.source);
    } else {
      auto tmpl = world->resources().LoadTemplate(c.tree);
      ASSERT_TRUE(tmpl) << c.tree;
      o = world->Instantiate(*tmpl);
    }
    ASSERT_NE(o, nullptr) << c.tree;
    // One entry per build: the repeated template is cut at its first return and not expanded
    // another round.
    ASSERT_EQ(world.log.Entries().size(), 1u) << c.tree;
    EXPECT_EQ(world.log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world.log.Entries()[0].line, c.line);
    EXPECT_NE(o->Find(c.kept), nullptr) << c.tree;
  }
  // Two uses of one template side by side are no cycle.
  world.log.Clear();
  // Each B leads to A and from there back to B, so each of the two logs its own cycle. Both are
  // still built, because only templates being expanded above a node count, not those finished
  // beside it.
  SceneObject* pair = world->Instantiate(
      nlohmann::json::parse(
          R"({"name":"Pair","children":[{"template":"Prefabs/B"},{"template":"Prefabs/B"}]})"),
      "Prefabs/Pair");
  EXPECT_EQ(pair->children().size(), 2u);
  EXPECT_EQ(world.log.Errors(), 2) << "one cycle under each B";
  world->RunFrames(1);
}

// The limit counts depth in the world, including the objects above the parent: under a parent at
// level 127, a tree of 2 levels gets one object, and under level 128 it gets none. The trees are
// passed as JSON values and not read from files, so the 256-level limit of the text parser does
// not come into play, even for 10000 levels.
TEST_F(TemplateTest, ObjectsNestAtMost128LevelsAndDeeperOnesAreSkipped) {
  const struct {
    int parent_levels;  // the object instantiated under is this deep (0: a root)
    int levels;         // of the tree
    int built;          // levels of the tree that exist
  } cases[] = {{0, 128, 128}, {0, 129, 128}, {0, 10000, 128}, {126, 2, 2}, {127, 2, 1}, {128, 1, 0}};
  for (const auto& c : cases) {
    world.log.Clear();
    SceneObject* parent = nullptr;
    // Each object goes under the one made before it, and the first has no parent. With 0 levels
    // the parent stays null and the tree becomes a root.
    for (int i = 0; i < c.parent_levels; ++i) parent = world->CreateObject("P", parent);
    const std::size_t before = world->ObjectCount();
    SceneObject* root = nullptr;
    EXPECT_NO_THROW(root = world->Instantiate(TallTree(c.levels), "Prefabs/Tall", parent));
    EXPECT_EQ(world->ObjectCount() - before, static_cast<std::size_t>(c.built)) << c.levels;
    // Null is returned only when not even the top object of the tree fits.
    EXPECT_EQ(root == nullptr, c.built == 0);
    if (c.built == c.levels) {
      EXPECT_EQ(world.log.Errors(), 0) << c.levels;
    } else {
      // One line covers everything that was cut, even when 10000 levels lose 9872 objects.
      ASSERT_EQ(world.log.Entries().size(), 1u) << c.levels;
      // Rebuilds the path of the deepest object that exists. For parent depth 127 and one built
      // level it is the parent's path plus "/L"; for a root tree it is 128 names joined by
      // slashes; when nothing was built it is the parent's path alone.
      std::string above = parent ? parent->Path() : std::string();
      const int last = c.built;  // the deepest object built, or the parent when none is
      if (last > 0) above += (above.empty() ? "" : "/") + TallPath(last);
      EXPECT_EQ(world.log.Entries()[0].line,
                "Prefabs/Tall: object '" + above + "': children nested deeper than 128 levels are skipped");
    }
    world->RunFrames(1);  // wakes, updates and goes on
    // Climbs to the topmost object, so the whole chain goes. With a parent, this and the next call
    // name the same object, and the second still reads it, so destruction has to wait for the
    // frame below.
    if (root) world->Destroy(root->root());
    if (parent) world->Destroy(parent->root());
    world->RunFrames(1);
    EXPECT_EQ(world->ObjectCount(), 0u);
  }
}

TEST_F(TemplateTest, AsyncLoadCallsBackOnALaterFrameNullWhenMissing) {
  Write("Prefabs/Here.json", R"({"name":"Here"})");
  int calls = 0;
  // got_missing starts non-null so that the final check can tell a callback with null from no
  // callback.
  engine::TemplateRef got_here, got_missing = std::make_shared<engine::Template>();
  world->resources().LoadTemplateAsync("Prefabs/Here", [&](engine::TemplateRef t) { ++calls, got_here = t; });
  world->resources().LoadTemplateAsync("Prefabs/Gone",
                                       [&](engine::TemplateRef t) { ++calls, got_missing = t; });
  // Neither callback may run inside LoadTemplateAsync, so a caller can finish its own setup first.
  // The frame below then delivers both.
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
  // The returned reference is dropped at once, so only the cache still has this template, while
  // "held" keeps the other one in use.
  world->resources().LoadTemplate("Prefabs/B");
  world->ReleaseUnusedAssets();
  EXPECT_TRUE(world->resources().IsCached("Prefabs/A"));
  EXPECT_FALSE(world->resources().IsCached("Prefabs/B"));
}

// The rule looks at the text alone and does not resolve it: "a/../b" would end inside the root and
// is refused all the same. Empty segments, "." segments, backslashes and a leading slash are
// refused too, while an extension is allowed.
TEST(ResourcePath, RefusesPathsThatLeaveTheRoot) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"MasterData/MstArea", true},
               {"Prefabs/Dialog/OK.json", true},
               {"../x", false},
               {"/etc/passwd", false},
               {"a\\b", false},
               {"a/../b", false},
               {"a//b", false},
               {"", false},
               {"./a", false}};
  for (const auto& c : cases) EXPECT_EQ(engine::IsSafeResourcePath(c.path), c.safe) << c.path;
}

// Stricter than a resource path: one segment, so no slash, and no spaces. A dot may stand inside a
// name, as in "bundle-01.v2", but not at its start.
TEST(ResourcePath, SafeNames) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"MstArea", true}, {"bundle-01.v2", true}, {"under_score", true}, {".hidden", false},
               {"a/b", false},    {"a b", false},         {"", false},           {"..", false}};
  for (const auto& c : cases) EXPECT_EQ(engine::IsSafeName(c.name), c.safe) << c.name;
}

TEST_F(TemplateTest, RefusedResourcePathIsLogged) {
  EXPECT_FALSE(world->resources().LoadText("../settings.json"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "resource path refused"));
}

// A key is a time, a value and two slopes. With both slopes 0 between (0,0) and (1,1) the curve is
// 3t^2 - 2t^3, which at 0.25 gives 0.1875 - 0.03125 = 0.15625. Outside the keys the nearest end
// value holds.
TEST(Curve, HermiteKeysClampedOutside) {
  engine::Curve linear = engine::Curve::Linear(0, 0, 1, 10);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 10.0f);
  engine::Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);  // smoothstep midpoint
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
}

// Curves read as designer data: a plain key list clamps; an object with its
// keys and wrap modes repeats (loop) or mirrors (pingpong) past its keys.
TEST(Curve, WrapModesReadFromTemplateData) {
  struct Case {
    const char* json;
    float t;
    float value;
  } cases[] = {
      {R"([[0, 0, 10, 10], [1, 10, 10, 10]])", 1.25f, 10.0f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]]})", -0.5f, 0.0f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "post_wrap": "loop"})", 1.25f, 2.5f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "post_wrap": "loop"})", 7.5f, 5.0f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "post_wrap": "loop"})", -0.25f, 0.0f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "pre_wrap": "loop"})", -0.25f, 7.5f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "post_wrap": "pingpong"})", 1.25f, 7.5f},
      {R"({"keys": [[0, 0, 10, 10], [1, 10, 10, 10]], "post_wrap": "pingpong"})", 2.25f, 2.5f},
      {R"({"keys": [[2, 0, 10, 10], [4, 20, 10, 10]], "post_wrap": "loop"})", 4.5f, 5.0f},
      // One key: no span to repeat; the key's value everywhere.
      {R"({"keys": [[0, 3, 0, 0]], "post_wrap": "loop"})", 9.0f, 3.0f},
  };
  for (const Case& c : cases) {
    engine::Curve curve;
    std::string error;
    ASSERT_TRUE(engine::json::Read(engine::json::Json::parse(c.json), curve, error))
        << c.json << ": " << error;
    EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-4f) << c.json << " at " << c.t;
    // Written back and read again, the curve keeps its wrap modes.
    engine::Curve again;
    // Goes through the written form, so a wrap mode that Write left out would show up as a clamped
    // value.
    ASSERT_TRUE(engine::json::Read(engine::json::Write(curve), again, error)) << error;
    EXPECT_NEAR(again.Evaluate(c.t), c.value, 1e-4f) << c.json << " written back";
  }
  // An unknown mode name is an error and not a silent clamp, and an object without "keys" is
  // refused even if its mode is valid.
  for (const char* bad : {R"({"keys": [[0, 0, 0, 0]], "post_wrap": "bounce"})", R"({"post_wrap": "loop"})"}) {
    engine::Curve curve;
    std::string error;
    EXPECT_FALSE(engine::json::Read(engine::json::Json::parse(bad), curve, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the clone tests a suite name of their own while
// keeping the Mover registration and Write.
class CloneTest : public TemplateTest {};

// The in-scene source: hidden, with a reference inside itself, a nested
// template child, and a sibling the copies must not reach.
constexpr const char* kCloneScene = R"({"objects":[{"name":"Root","children":[
  {"name":"Source","active":false,"transform":{"position":[5,6,0]},
   "components":[{"type":"Mover","speed":2.5,"target":"Body/Sprite","peer":"Part"}],
   "children":[{"name":"Body","children":[{"name":"Sprite"}]},{"name":"Part","template":"Prefabs/Part"}]},
  {"name":"Other"}]}]})";

}  // namespace

TEST_F(CloneTest, AnObjectWrittenInASceneIsCopiedFromItsDesignerValues) {
  Write("Prefabs/Part.json", R"({"name":"Part","components":[{"type":"Mover","count":7}]})");
  Write("scenes/CloneScene.json", kCloneScene);
  world->LoadSceneAsync("CloneScene");
  // The scene is loaded asynchronously, so its objects can be looked up only after a frame has
  // run.
  world->RunFrames(1);
  SceneObject* source = world->Find("Root/Source");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->CanClone());
  // What the game changes on the source since it was built is not copied.
  source->GetComponent<Mover>()->speed = 99;
  source->SetLocalPosition({1, 1, 0});
  // Removes the object at once, so it is already gone when the first copy is made.
  world->DestroyNow(source->Find("Body/Sprite"));
  // Templates held by nobody else may go; the scene's own text stays.
  world->ReleaseUnusedAssets();

  SceneObject* under = world->Find("Root/Other");
  // The second pass shows that making a copy does not use up or alter the data it is made from.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SceneObject* copy = world->Clone(*source, under);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), under);
    EXPECT_EQ(copy->name(), "Source");
    EXPECT_FALSE(copy->activeSelf()) << "hidden as written";
    EXPECT_FLOAT_EQ(copy->LocalPosition().x, 5.0f);
    auto* m = copy->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    ASSERT_NE(copy->Find("Body/Sprite"), nullptr);
    EXPECT_EQ(m->target.Get(), copy->Find("Body/Sprite")) << "references resolve inside the copy";
    ASSERT_NE(copy->Find("Part"), nullptr);
    EXPECT_EQ(m->peer.Get(), copy->Find("Part")->GetComponent<Mover>());
    EXPECT_EQ(copy->Find("Part")->GetComponent<Mover>()->count, 7) << "the nested template is expanded again";
    EXPECT_TRUE(copy->CanClone()) << "a copy can be copied in turn";
  }
  // A child of a nested template remembers its node too, and a scene's object
  // outlives nothing: destroying the source leaves its copies copyable.
  SceneObject* part = source->Find("Part");
  ASSERT_NE(part, nullptr);
  // Other has no children of its own in the scene, so its first child is the first copy. This
  // makes a copy of a copy, without a parent.
  SceneObject* copy = world->Clone(*under->children().front());
  world->Destroy(source);
  // Lets the destruction take effect before the next clone, which then cannot lean on the original
  // source.
  world->RunFrames(1);
  ASSERT_NE(copy, nullptr);
  SceneObject* again = world->Clone(*copy);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<Mover>()->target.Get(), again->Find("Body/Sprite"));
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(CloneTest, AChildOfASharedTemplateAndWhatCannotBeCloned) {
  Write("Prefabs/Thing.json", R"({"name":"Thing","children":[{"name":"Arm","components":[
      {"type":"Mover","count":4,"target":"Hand"}],"children":[{"name":"Hand"}]}]})");
  auto tmpl = world->resources().LoadTemplate("Prefabs/Thing");
  ASSERT_TRUE(tmpl);
  SceneObject* thing = world->InstantiateTemplate(tmpl);
  // Gives up the test's own reference, so after the release below cloning has to work from what
  // the built objects keep.
  tmpl.reset();
  world->ReleaseUnusedAssets();
  // Clones a child taken from the middle of a template. Without a parent argument the copy becomes
  // a root, and "Hand" is found below the copied Arm because the path starts at the object
  // carrying the component.
  SceneObject* arm = world->Clone(*thing->Find("Arm"));
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->parent(), nullptr);
  EXPECT_EQ(arm->GetComponent<Mover>()->count, 4);
  EXPECT_EQ(arm->GetComponent<Mover>()->target.Get(), arm->Find("Hand"));
  EXPECT_EQ(world->Clone(*thing)->children().size(), 1u) << "a template's root copies the whole template";

  SceneObject* made = world->CreateObject("Made");
  // Built from a temporary JSON tree that is gone after this statement, unlike a template or a
  // loaded scene. Like the object made by CreateObject, it has no lasting data to copy from.
  SceneObject* loose = world->Instantiate(nlohmann::json::parse(R"({"name":"Loose"})"), "test");
  for (SceneObject* o : {made, loose}) {
    EXPECT_FALSE(o->CanClone());
    EXPECT_EQ(world->Clone(*o), nullptr);
  }
  // One error for each Clone call; asking CanClone first logs nothing.
  EXPECT_EQ(world.log.Errors(), 2);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "cannot clone object 'Made'"));
}
