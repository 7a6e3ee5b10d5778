/*
 * Checks how component types described to the registry are bound from JSON templates and how
 * designer events call their actions by name. Each test builds objects from a template, so fields
 * are filled at instantiation, and then either invokes an event or looks at what was logged.
 * Mistakes in the registration itself stop a debug build and are only logged in a release build,
 * so those tests come in two versions chosen by NDEBUG.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::SceneObject;
using engine::TypeBuilder;
using testing_support::TestWorld;

namespace {

class Lamp : public Component {
 public:
  static void Describe(TypeBuilder<Lamp>& t) {
    // The two actions differ in shape, one without an argument and one taking an int, so the text
    // argument of a call has to be converted to the parameter's type. The "on" flag is not a
    // field, so only the action can set it.
    t.Field("power", &Lamp::power).Action("TurnOn", &Lamp::TurnOn).Action("SetPower", &Lamp::SetPower);
  }
  void TurnOn() { on = true; }
  void SetPower(int p) { power = p; }
  int power = 0;
  bool on = false;
};

// Inherits the lamp's fields and actions and adds its own.
class Blinker : public Lamp {
 public:
  static void Describe(TypeBuilder<Blinker>& t) {
    // An action may also be a callable that takes the component first. The text "true" arrives as
    // a bool and adds 2 blinks, which tells it from a call that lost its argument and would add 1.
    t.Base<Lamp>().Field("period", &Blinker::period).Action("Blink", [](Blinker& b, bool fast) {
      b.blinks += fast ? 2 : 1;
    });
  }
  float period = 0;
  int blinks = 0;
};

class Switch : public Component {
 public:
  // The event is an ordinary field, so its list of calls is read from the template like any
  // number.
  static void Describe(TypeBuilder<Switch>& t) { t.Field("on_press", &Switch::on_press); }
  engine::DesignerEvent on_press;
};

// A designer field named like a component's own template keys.
class Reserved : public Component {
 public:
  static void Describe(TypeBuilder<Reserved>& t) {
    t.Field("type", &Reserved::kind).Field("size", &Reserved::size);
  }
  int kind = 0;
  int size = 0;
};

class TypeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->types().Add<Lamp>("Lamp");
    world->types().Add<Blinker>("Blinker");
    world->types().Add<Switch>("Switch");
  }
  SceneObject* Make(const std::string& json) {
    // "test" is the source name that logged errors start with; the instantiation test looks for
    // it.
    return world->Instantiate(nlohmann::json::parse(json), "test");
  }
  // The parts are pasted in without escaping, so they must not hold quotes or backslashes.
  static std::string Call(const std::string& target, const std::string& method, const std::string& arg = "") {
    return R"({"target":")" + target + R"(","method":")" + method + R"(","arg":")" + arg + R"("})";
  }
  TestWorld world;
};

TEST_F(TypeRegistryTest, DerivedTypeBindsItsBaseFieldsAndRunsItsBaseActions) {
  // The target "." is the object that holds the event. The template sets power to 3 and the call
  // then makes it 7, so binding and action can be told apart.
  SceneObject* o = Make(R"({"name":"B","components":[{"type":"Blinker","power":3,"period":0.5},
      {"type":"Switch","on_press":{"calls":[)" +
                        Call(".", "TurnOn") + "," + Call(".", "SetPower", "7") + "," +
                        Call(".", "Blink", "true") + "]}}]}");
  auto* b = o->GetComponent<Blinker>();
  EXPECT_EQ(b->power, 3);
  EXPECT_FLOAT_EQ(b->period, 0.5f);
  o->GetComponent<Switch>()->on_press.Invoke(*o);
  EXPECT_TRUE(b->on);
  EXPECT_EQ(b->power, 7);
  EXPECT_EQ(b->blinks, 2);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(TypeRegistryTest, BadActionArgumentIsLoggedAndRunsNothing) {
  SceneObject* o = Make(R"({"name":"L","components":[{"type":"Lamp","power":1},
      {"type":"Switch","on_press":{"calls":[)" +
                        Call(".", "SetPower", "x7") + "]}}]}");
  // A bad argument, unlike an unknown action, is not reported until the event runs.
  EXPECT_EQ(world.log.Errors(), 0);
  o->GetComponent<Switch>()->on_press.Invoke(*o);
  EXPECT_EQ(o->GetComponent<Lamp>()->power, 1);
  ASSERT_EQ(world.log.Errors(), 1);
  EXPECT_NE(world.log.Entries().back().line.find("SetPower"), std::string::npos);
}

// An unknown action is found when the template is instantiated, not when the
// event first runs: on a target inside the clone by its components, on a
// target outside it (a scene path) by every registered type.
TEST_F(TypeRegistryTest, UnknownActionIsLoggedAtInstantiation) {
  struct Case {
    std::string call;
    int errors;
  };
  const Case cases[] = {
      {Call("Child", "TurnOn"), 0},
      {Call("Child", "Blink"), 1},  // the child is a plain lamp
      {Call("Child", "SetActive", "false"), 0},
      {Call("/Elsewhere/Lamp", "TurnOn"), 0},
      {Call("/Elsewhere/Lamp", "TurnOff"), 1},
      {Call("../..", "Blink"), 0},  // above the clone: any type may have it
  };
  for (const Case& c : cases) {
    // Errors are counted per case, so what the case before it logged has to go first.
    world.log.Clear();
    Make(R"({"name":"S","components":[{"type":"Switch","on_press":{"calls":[)" + c.call +
         R"(]}}],"children":[{"name":"Child","components":[{"type":"Lamp"}]}]})");
    EXPECT_EQ(world.log.Errors(), c.errors) << c.call;
    if (c.errors > 0) {
      EXPECT_NE(world.log.Entries().back().line.find("test: object 'S'"), std::string::npos);
    }
  }
}

TEST_F(TypeRegistryTest, LiveComponentFindsItsRegisteredType) {
  SceneObject* o = Make(R"({"name":"B","components":[{"type":"Blinker"}]})");
  // Looks the type up from the live component instead of a name. TurnOn is then found on Blinker
  // although Lamp declares it.
  const engine::ComponentType* type = world->types().Find(*o->GetComponent<Blinker>());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "Blinker");
  EXPECT_NE(type->FindAction("TurnOn"), nullptr);
  EXPECT_TRUE(world->types().KnowsAction("Blink"));
  EXPECT_FALSE(world->types().KnowsAction("Explode"));
}

#ifdef NDEBUG
TEST_F(TypeRegistryTest, TypeRegisteredTwiceIsAProgrammingErrorAndTheLaterWins) {
  // Replaces the registration made in SetUp with one that has no description, so "power" in the
  // template no longer reaches the component and stays 0.
  world->types().Register<Lamp>("Lamp");
  EXPECT_EQ(world.log.Errors(), 1);
  SceneObject* o = Make(R"({"name":"L","components":[{"type":"Lamp","power":2}]})");
  EXPECT_EQ(o->GetComponent<Lamp>()->power, 0) << "the later registration has no fields";
}
// "type" names the component in a template, so a field of that name could
// never be set: it is refused and the type's other fields still bind.
TEST_F(TypeRegistryTest, FieldNamedLikeATemplateKeyIsAProgrammingErrorAndLeftOut) {
  // Registered here and not in SetUp, because the refused field logs an error, or ends a debug
  // build, in whichever test does it.
  world->types().Add<Reserved>("Reserved");
  EXPECT_EQ(world.log.Errors(), 1);
  SceneObject* o = Make(R"({"name":"R","components":[{"type":"Reserved","size":3}]})");
  EXPECT_EQ(o->GetComponent<Reserved>()->size, 3);
  EXPECT_EQ(o->GetComponent<Reserved>()->kind, 0);
}
#else
TEST_F(TypeRegistryTest, TypeRegisteredTwiceStopsADebugBuild) {
  // The death check runs the statement in a child process, so this process and its registry go on
  // unharmed.
  EXPECT_DEATH(world->types().Register<Lamp>("Lamp"), "registered twice");
}
TEST_F(TypeRegistryTest, FieldNamedLikeATemplateKeyStopsADebugBuild) {
  EXPECT_DEATH(world->types().Add<Reserved>("Reserved"), "may not be named 'type'");
}
#endif

}  // namespace
