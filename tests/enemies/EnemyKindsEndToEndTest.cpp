#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/enemies/AreaWin.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"
#include "tests/support/game/FightArea.h"

using EState = game::EnemyObject::EnemyObjectState;
using State = game::Scene_Battle::STATE;

namespace {

// The demo areas with the enemies of a repertoire (the headless knight in
// 10105, the sun sphinx in 10502 and 20101, the pollen flower and the
// werewolf in 10102, the three-part snow queen in 20101, the soap-bubble
// fish in the pond of 10103, the worm in 10104, the goblin wizard in 10501),
// fought to the end: every enemy that can be hit takes a familiar's sword
// bullet each frame through the real hit pass (their bullets fly but hit no
// familiar; the familiar of 20101 is far outlevelled); each enemy makes its
// own entrance, actions and fall, and the fish's talk is tapped through.
// Each battle is won, its kills of the kinds saved, then the area map, with
// no error on the way.
TEST(EnemyKindsEndToEnd, TheAreasOfTheKindsAreWonThroughTheHitPass) {
  struct Case {
    int area;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {10105, {100105}}, {10502, {100502}}, {10102, {1060, 2030}}, {20101, {100502}},
      {10103, {7020}},   {10104, {2040}},   {10501, {1090}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    std::map<int, int> saved = enemies_test::WinArea(c.area);
    for (int kind : c.kinds) EXPECT_GT(saved[kind], 0) << "enemy " << kind << " was killed";
  }
}

}  // namespace
