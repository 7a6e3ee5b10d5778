#include "tests/frame/ads/VYRAdsSceneTestSupport.h"

#include "engine/ui/Graphic.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/SceneControl.h"

namespace frame_test {

void InitialSceneAds::SetUp() {
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*w));
  engine::SceneObject* app = w->Find("AppBase");
  ASSERT_NE(app, nullptr);
  const game::SceneControl* control = app->GetComponent<game::SceneControl>();
  ASSERT_NE(control, nullptr);
  ads = control->ads.Get();
  ASSERT_NE(ads, nullptr);
  w->RunFrames(1);
}

std::string InitialSceneAds::TextAt(const std::string& path) {
  engine::SceneObject* o = At(path);
  const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<none>";
}

}  // namespace frame_test
