#include "tests/frame/widgets/WidgetsTestSupport.h"

#include "engine/core/Json.h"

namespace frame_test {

SceneObject* WidgetsTest::Make(const std::string& json) {
  SceneObject* o = world->Instantiate(nlohmann::json::parse(json), "widgets test");
  EXPECT_EQ(world.log.Errors(), 0);
  return o;
}

}  // namespace frame_test
