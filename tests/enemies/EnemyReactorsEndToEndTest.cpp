#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyDynamouse.h"
#include "tests/enemies/AreaWin.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kBlazeAttack = 200101;  // a fire-element attack of the familiar

// Runs the battle until a dynamite mouse stands ready, then hits it once
// with a fire-element bullet through the hit pass; true when it was lit.
bool LightTheMouse(engine::World& world, game::Scene_Battle* scene) {
  game::CommonEnemyDynamouse* mouse = nullptr;
  const bool ready = world.RunUntil(
      [&] {
        for (const auto& ref : game::BattleEnemyManager::Instance(world)->EnemyList())
          if (auto* m = dynamic_cast<game::CommonEnemyDynamouse*>(ref.Get()))
            if (m->state == game::EnemyObject::EnemyObjectState::CONTROLABLE) mouse = m;
        return mouse != nullptr;
      },
      30 * 60);
  if (!ready) return false;
  const engine::Vec3 p = mouse->GetDamagePosition() + mouse->collision_objects[0]->LocalPosition();
  game::BulletFactory::Instance(world)->Create(kBlazeAttack, p.x, p.y, 0,
                                               scene->GetCurrentPlayer()->TsukaimaObject(), nullptr, 0);
  engine::Ref<game::CommonEnemyDynamouse> ref(mouse);
  world.RunUntil(
      [&] {
        return ref.Get() == nullptr ||
               ref.Get()->GetFireState() != game::CommonEnemyDynamouse::FireState::None;
      },
      10);
  return ref.Get() != nullptr && ref.Get()->GetFireState() == game::CommonEnemyDynamouse::FireState::Fire;
}

// The demo areas of the kinds that react to stuns and hits and of the
// throwers, splitters and turrets, fought to the end through the real hit
// pass (the mouse of 10501 takes one fire-element hit first): each battle is
// won, its saved kills include its new kinds, the area map follows, and
// nothing logs an error.
TEST(EnemyReactorsEndToEnd, TheAreasOfTheNewKindsAreWon) {
  struct Case {
    int area;
    std::vector<int> kinds;
  };
  const Case cases[] = {{10101, {1130, 6030}}, {10102, {4010, 5030}}, {10103, {7030}},
                        {10105, {3050, 6010}}, {10501, {3040, 4020}}, {10502, {4030, 6050}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    std::map<int, int> saved =
        enemies_test::WinArea(c.area, [&](engine::World& world, game::Scene_Battle* scene) {
          return c.area != 10501 || LightTheMouse(world, scene);
        });
    for (int kind : c.kinds) EXPECT_GT(saved[kind], 0) << "enemy " << kind << " was killed";
  }
}

}  // namespace
