#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/bosses/CommonMultiPartsEnemyLotus.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyKakashi.h"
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

// The enemies each kind or boss makes by a fixed id, by spawn portal or by
// creation: a battle pools only its table's ids and their direct children,
// so what a pooled enemy makes must be listed as its own child. A slime
// that splits makes its own id, which is pooled with it, and is left out.
struct Creation {
  int creator;
  std::vector<int> created;
};
const Creation kCreations[] = {
    {1050, {game::CommonEnemyGoblinShaman::kGoblinZombie}},
    {2020, {game::CommonEnemyKakashi::kFusedEnemy}},
    // The snow boss: its decoys, its three flying weapons, its snow crystals.
    {101123, {101124, 101125, 101126, 101127, 101128}},
    // The crown boss: snow spirits, its decoys, its flying weapons and the
    // snow boss it hands over to.
    {100121, {3060, 100122, 100123, 100124, 100125, 101123}},
    {100141, {game::CommonMultiPartsEnemyLotus::kMummy}},
    // The final boss: its crystal, its second form and the four summons.
    {100151, {100155, 100152, 2020, 3010, 1020, 1090}},
    // Its second form: flying weapons and the moon-clock boss.
    {100152, {100123, 100124, 100125, 100153}},
    // The moon-clock boss: spears and warp machines.
    {100153, {100156, 100157}},
};

// What is wrong with the pooling of the loaded content, one line a fault:
// per area, a child of a pooled enemy that the battle does not pool; per
// creator, a made id that is not listed as its child. A creator without an
// enemy row or a template is not in the shipped content yet and is skipped.
std::vector<std::string> PoolingFaults(testing_support::GameWorld& world) {
  const auto& tables = world->State<game::MasterTables>();
  std::multimap<int, int> children;
  for (const auto& row : tables.Instance<game::MstEnemyChild>().DataList())
    children.emplace(row.parent_id, row.child_id);
  std::vector<std::string> faults;
  auto* manager = world->CreateObject("Table")->AddComponent<game::EnemyTableManager>();
  std::set<int> areas;
  for (const auto& row : tables.Instance<game::MstBattleEnemyTable>().DataList()) areas.insert(row.area_id);
  for (int area : areas) {
    manager->InitForArea(area);
    const std::vector<int> ids = manager->GetAllEnemyID();
    const std::set<int> pool(ids.begin(), ids.end());
    for (int id : pool)
      for (auto [it, end] = children.equal_range(id); it != end; ++it)
        if (pool.count(it->second) == 0)
          faults.push_back("area " + std::to_string(area) + ": " + std::to_string(it->second) +
                           " (child of " + std::to_string(id) + ") is not pooled");
  }
  world->DestroyNow(&manager->object());
  for (const Creation& c : kCreations) {
    if (tables.Get<game::MstEnemy>(c.creator) == nullptr ||
        testing_support::BundleFixture::FindTemplate(*world, "BattleEnemy/",
                                                     game::PrefabName::BattleEnemy(c.creator)) == nullptr)
      continue;
    for (int made : c.created) {
      const auto [it, end] = children.equal_range(c.creator);
      if (std::none_of(it, end, [made](const auto& child) { return child.second == made; }))
        faults.push_back(std::to_string(c.creator) + " makes " + std::to_string(made) + ", not its child");
    }
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Every area's pool holds the children of everything it pools, and every
// fixed-id creation is listed under its creator.
TEST(EnemyContent, EveryPoolHoldsWhatItsEnemiesMake) {
  testing_support::GameWorld world;
  game::MasterAccess(*world).LoadBuiltInTables();
  const std::vector<std::string> faults = PoolingFaults(world);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
  EXPECT_EQ(world.log.Errors(), 0);
}

// The same check on a copy of the children without those listed under the
// final boss and its second form for the chain they bring: the moon-clock
// boss lies two levels below the final boss and the fused crow below its
// summoned scarecrow, so area 10510 does not pool them, and the second
// form's weapons are nobody's children.
TEST(EnemyContent, APoolMissingItsGrandchildrenIsFlagged) {
  testing_support::GameWorld world;
  game::MasterAccess access(*world);
  access.LoadBuiltInTables();
  const std::set<std::pair<int, int>> chain = {
      {100152, 100123}, {100152, 100124}, {100152, 100125}, {100151, 100153}, {100151, 100156},
      {100151, 100157}, {100151, 100123}, {100151, 100124}, {100151, 100125}, {100151, 3020}};
  std::string rows;
  int kept = 0, dropped = 0;
  for (const auto& row : world->State<game::MasterTables>().Instance<game::MstEnemyChild>().DataList()) {
    if (chain.count({row.parent_id, row.child_id}) != 0) {
      ++dropped;
      continue;
    }
    rows += std::string(kept++ == 0 ? "" : ",") + R"({"id": )" + std::to_string(row.id) + R"(, "mst_id": )" +
            std::to_string(row.mst_id) + R"(, "parent_id": )" + std::to_string(row.parent_id) +
            R"(, "child_id": )" + std::to_string(row.child_id) + "}";
  }
  ASSERT_EQ(dropped, static_cast<int>(chain.size()));
  ASSERT_TRUE(access.SetMaster("MstEnemyChild", "[" + rows + "]"));
  const std::vector<std::string> faults = PoolingFaults(world);
  for (const char* fault :
       {"area 10510: 100153 (child of 100152) is not pooled",
        "area 10510: 3020 (child of 2020) is not pooled", "100152 makes 100123, not its child",
        "100152 makes 100124, not its child", "100152 makes 100125, not its child"})
    EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault << "\n" << Lines(faults);
  for (const auto& f : faults)
    EXPECT_TRUE(f.find("10510") != std::string::npos || f.find("100152 ") == 0) << f;
}

}  // namespace
