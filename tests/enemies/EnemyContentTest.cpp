#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/PrefabName.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped content: every enemy a battle can ask for (the wave tables,
// the children, the special-enemy lottery and the tutorial) has a template
// with its enemy component and six offset nodes, and each of its attack ids
// has an MstAttack row and a bullet template.
TEST(EnemyContent, EveryEnemyABattleCanAskForHasATemplateWithItsNodesAndBullets) {
  testing_support::GameWorld world;
  game::MasterAccess(*world).LoadBuiltInTables();
  const auto& tables = world->State<game::MasterTables>();
  std::set<int> ids(std::begin(game::EnemyTableManager::kTutorialEnemies),
                    std::end(game::EnemyTableManager::kTutorialEnemies));
  for (const auto& row : tables.Instance<game::MstBattleEnemyTable>().DataList()) ids.insert(row.enemy_id);
  for (const auto& row : tables.Instance<game::MstEnemyChild>().DataList()) ids.insert(row.child_id);
  for (const auto& row : tables.Instance<game::MstSpEnemyLot>().DataList()) ids.insert(row.enemyId);
  ASSERT_GT(ids.size(), 10u);

  for (int id : ids) {
    SCOPED_TRACE("enemy " + std::to_string(id));
    EXPECT_NE(tables.Get<game::MstEnemy>(id), nullptr);
    engine::TemplateRef tmpl = testing_support::BundleFixture::FindTemplate(
        *world, "BattleEnemy/", game::PrefabName::BattleEnemy(id));
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* o = world->InstantiateTemplate(tmpl);
    ASSERT_NE(o, nullptr);
    auto* enemy = o->GetComponent<game::EnemyObject>();
    ASSERT_NE(enemy, nullptr);
    for (const auto* node : {&enemy->global_position, &enemy->attack_position, &enemy->stun_position,
                             &enemy->higher_position, &enemy->scale, &enemy->rotate})
      EXPECT_NE(node->Get(), nullptr);
    EXPECT_FALSE(enemy->collision_radius.empty());
    for (int bullet : enemy->bullets) {
      SCOPED_TRACE("bullet " + std::to_string(bullet));
      EXPECT_NE(tables.Get<game::MstAttack>(bullet), nullptr);
      engine::TemplateRef b =
          testing_support::BundleFixture::FindTemplate(*world, "Bullet/", game::PrefabName::Bullet(bullet));
      ASSERT_NE(b, nullptr);
      engine::SceneObject* bo = world->InstantiateTemplate(b);
      EXPECT_NE(bo->GetComponent<game::BulletObject>(), nullptr);
      world->DestroyNow(bo);
    }
    world->DestroyNow(o);
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
