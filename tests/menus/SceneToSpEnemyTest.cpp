#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "tests/menus/MenusTestWorld.h"
#include "tests/support/BundleFixture.h"

using game::Fader;
using game::SceneControl;
using menus_test::Of;
using menus_test::Selection;
using Scene = game::SceneControl::SCENE;
using Strings = std::vector<std::string>;

namespace {

using SceneToSpEnemyTest = menus_test::MenusTest;

// The area map cannot request itself; through the relay it opens afresh, with
// the selection, the kept selection and the shutter as they were.
TEST_F(SceneToSpEnemyTest, RelayFromTheAreaMapOpensItAfreshWithTheSelectionUntouched) {
  testing_support::BundleFixture bundles(*world);  // the world's background is bundle-only
  ASSERT_NE(bundles.SetLoaderList(), nullptr);
  ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(*world, 10502));
  SceneControl::SetNowScene(*world, Scene::SELECTAREA);
  ASSERT_TRUE(RunToScene("Scene_SelectArea"));
  world->CreateObject("Marker");  // belongs to this load of the area map
  const Selection selection = Of(menu());
  const Selection kept_before = Of(kept());
  const Fader::MODE shutter = Fader::Mode(*world);

  SceneControl::SetNowScene(*world, Scene::TOSPENEMY);
  ASSERT_TRUE(RunToScene("Scene_SelectArea"));
  EXPECT_EQ(scenes, (Strings{"Scene_Initialize", "Scene_SelectArea", "Scene_ToSpEnemy", "Scene_SelectArea"}));
  EXPECT_EQ(world->Find("Marker"), nullptr);
  EXPECT_EQ(SceneControl::nowScene(*world), Scene::SELECTAREA);
  EXPECT_EQ(SceneControl::oldScene(*world), Scene::SELECTAREA);
  EXPECT_EQ(Of(menu()), selection);
  EXPECT_EQ(Of(kept()), kept_before);
  EXPECT_EQ(Fader::Mode(*world), shutter);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
