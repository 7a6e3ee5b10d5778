#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/ImageEffect.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::Drawing;
using engine::ImageEffect;
using testing_support::TestWorld;

namespace {

// A battle screen's effects as a designer places them: the shield break's
// two, switched on when needed, and a map's snow laid first.
constexpr const char* kScreen = R"({"name": "Screen", "children": [
    {"name": "Broken", "components": [{"type": "ImageEffect", "kind": "broken_glass", "amount": 0.5}]},
    {"name": "Invert", "components": [{"type": "ImageEffect", "kind": "invert"}]},
    {"name": "Snow", "components": [{"type": "ImageEffect", "kind": "snow", "amount": 0.25, "order": -1}]},
    {"name": "Spare", "components": [{"type": "ImageEffect", "kind": "invert", "enabled": false}]}]})";

class ImageEffectTest : public ::testing::Test {
 protected:
  ImageEffectTest() {
    engine::RegisterEngineTypes(world->types());
    screen = world->Instantiate(nlohmann::json::parse(kScreen), "test");
  }
  ImageEffect* Effect(const char* name) { return screen->Find(name)->GetComponent<ImageEffect>(); }
  std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (const ImageEffect* e : world->State<Drawing>().ImageEffectList()) kinds.push_back(e->kind);
    return kinds;
  }
  TestWorld world;
  engine::SceneObject* screen = nullptr;
};

TEST_F(ImageEffectTest, EffectsThatAreOnAreListedByOrderThenCreation) {
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  world->RunFrames(1);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"snow", "broken_glass", "invert"}));
  EXPECT_FALSE(Effect("Spare")->IsOn());

  Effect("Broken")->SetOn(false);
  Effect("Spare")->SetOn(true);
  world->RunFrames(1);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"snow", "invert", "invert"}));
  EXPECT_EQ(world->State<Drawing>().ImageEffectList()[2], Effect("Spare"));

  screen->Find("Snow")->SetActive(false);
  Effect("Broken")->SetOn(true);
  world->Destroy(screen->Find("Invert"));
  world->RunFrames(2);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"broken_glass", "invert"}));
  EXPECT_EQ(world->State<Drawing>().ShownEffectCount(), 2u);
  EXPECT_TRUE(world->State<Drawing>().DrawList().empty()) << "effects are not sprites";
}

TEST_F(ImageEffectTest, AnEffectWithoutAKindIsLoggedAndLeftOut) {
  world->Instantiate(nlohmann::json::parse(R"({"name": "Blank", "components": [{"type": "ImageEffect"}]})"),
                     "test", screen);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "ImageEffect on 'Screen/Blank': no kind"));
  world->RunFrames(1);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"snow", "broken_glass", "invert"}));
}

TEST_F(ImageEffectTest, TheFadeAmountReadsClampedToZeroToOne) {
  EXPECT_EQ(Effect("Broken")->Amount(), 0.5f);
  EXPECT_EQ(Effect("Invert")->Amount(), 1.0f) << "full by default";
  struct Case {
    float value;
    float amount;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {2, 1}, {std::nanf(""), 0}};
  ImageEffect* e = Effect("Snow");
  for (const Case& c : cases) {
    e->amount = c.value;
    EXPECT_EQ(e->Amount(), c.amount) << c.value;
    e->SetAmount(c.value);
    EXPECT_EQ(e->amount, c.amount) << "stored clamped: " << c.value;
  }
  const engine::ComponentType* type = world->types().Find("ImageEffect");
  type->FindAction("SetAmount")->run(*e, "0.75");
  EXPECT_EQ(e->Amount(), 0.75f);
  type->FindAction("SetOn")->run(*e, "false");
  EXPECT_FALSE(e->IsOn());
}

}  // namespace
