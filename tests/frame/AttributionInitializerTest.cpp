#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/platform/Attribution.h"
#include "game/GameSetup.h"
#include "game/frame/AttributionInitializer.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(AttributionInitializer, AttributionStarterIsBuiltFromAnObjectTreeAndStartsTheService) {
  testing_support::TestWorld w;
  RegisterGameTypes(w->types());
  const nlohmann::json tree = nlohmann::json::parse(
      R"({"name": "AppBase", "components": [{"type": "AttributionInitializer", "callback_object_name": "AppBase"}]})");
  engine::SceneObject* o = w->Instantiate(tree, "Scene_Initialize");
  ASSERT_NE(o, nullptr);
  const auto* starter = o->GetComponent<AttributionInitializer>();
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->callback_object_name, "AppBase");
  w->RunFrames(1);
  auto* local = dynamic_cast<engine::LocalAttribution*>(&engine::Attribution::Of(*w));
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->started());
  EXPECT_EQ(w.log.Errors(), 0);
}

}  // namespace
}  // namespace game
