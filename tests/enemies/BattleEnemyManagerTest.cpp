#include <gtest/gtest.h>

#include <vector>

#include "game/data/MenuGameData.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/PrefabFactory.h"
#include "tests/enemies/EnemyTestSupport.h"

using enemy_test::EnemyWorld;
using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;
using nlohmann::json;

namespace {

class BattleEnemyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstEnemy", json::array({{{"mst_id", 1010}, {"hplvmax", 1010}}, {{"mst_id", 1020}}}));
  }
  EnemyObject* Add(int id, bool is_object = false, bool living = true) {
    EnemyObject* e = w.Spawn(id, EnemyWorld::Row(0, 0, 1, 1, 1));
    EXPECT_NE(e, nullptr);
    e->is_object = is_object;
    e->is_living_count = living;
    return e;
  }
  // The tutorial battle's pool: templates 1010 and 1020 from the built-in resources.
  game::EnemyTableManager* Pool() {
    game::MenuGameData::Instance(*w).IsTutorial = true;
    w.Add<game::PrefabFactory>("Prefabs");
    auto* table = w.Add<game::EnemyTableManager>("Table");
    table->PoolEnemy();
    EXPECT_TRUE(w->RunUntil([&] { return table->IsPooled(); }, 10));
    EXPECT_EQ(table->PooledEnemyList().size(), 2u);
    return table;
  }
  EnemyWorld w;
};

TEST_F(BattleEnemyManagerTest, FieldObjectsAndNonLivingEnemiesHoldNoWaitingRow) {
  auto& registry = *w.registry;
  EXPECT_FALSE(registry.IsAllClear());
  EXPECT_TRUE(registry.IsEmpty());
  EnemyObject* object = Add(1010, true);
  EXPECT_FALSE(registry.IsAllClear()) << "only a field object left: cleared";
  EXPECT_FALSE(registry.IsLivingEnemy());
  EnemyObject* ghost = Add(1020, false, false);
  EXPECT_FALSE(registry.IsLivingEnemy()) << "a template that clears is_living_count holds no waiting row";
  EXPECT_TRUE(registry.IsAllClear()) << "but it blocks the clear";
  EnemyObject* enemy = Add(1010);
  EXPECT_TRUE(registry.IsLivingEnemy());
  ASSERT_EQ(registry.EnemyList().size(), 3u);
  EXPECT_EQ(registry.EnemyList()[0].Get(), object) << "registration order";
  registry.AddEnemy(enemy);
  EXPECT_EQ(registry.EnemyList().size(), 3u) << "no doubles";
  registry.RemoveEnemy(enemy);
  registry.RemoveEnemy(ghost);
  EXPECT_FALSE(registry.IsAllClear());
  w->DestroyNow(&object->object());
  EXPECT_TRUE(registry.IsEmpty()) << "a destroyed enemy no longer counts";
}

TEST_F(BattleEnemyManagerTest, ForceKillKillsEachLivingEnemyOfTheIdOnce) {
  EnemyObject* a = Add(1010);
  EnemyObject* dying = Add(1010);
  EnemyObject* other = Add(1020);
  dying->Dead();
  w.registry->ForceKillEnemy(1010);
  EXPECT_EQ(a->state, EState::DEAD);
  EXPECT_EQ(other->state, EState::APPEAR);
  EXPECT_EQ(*w.registry->EnemyDeadCountList().Find(1010), 2)
      << "the one already falling is not counted again";
  w.registry->ForceKillEnemy(3030);  // nothing of that id
  EXPECT_EQ(w.registry->EnemyDeadCountList().size(), 1u);
}

TEST_F(BattleEnemyManagerTest, KillCountsInFirstKillOrder) {
  w.registry->CountDeadEnemy(1020);
  w.registry->CountDeadEnemy(1010);
  w.registry->CountDeadEnemy(1020);
  const auto& counts = w.registry->EnemyDeadCountList();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts.begin()->first, 1020);
  EXPECT_EQ(*counts.Find(1020), 2);
  EXPECT_EQ(*counts.Find(1010), 1);
}

// Children are made after the frame that asked for them, one per request,
// with the levels asked for and never a boss type.
class SummonProbe : public engine::Component {
 public:
  void Update() override {
    if (asked) return;
    asked = true;
    for (int i = 0; i < 3; ++i)
      registry->CreateForEnemy(1010, 1, 2, 10, 20, 30, game::BossType::NormalBoss,
                               [this](EnemyObject* e) { children.push_back(e); });
    registry->CreateForEnemy(4040, 0, 0, 1, 1, 1, game::BossType::None,
                             [this](EnemyObject* e) { children.push_back(e); });
    made_within_the_frame = !registry->EnemyList().empty();
  }
  void LateUpdate() override { seen_in_late_update = registry->EnemyList().size(); }
  game::BattleEnemyManager* registry = nullptr;
  std::vector<EnemyObject*> children;
  bool asked = false;
  bool made_within_the_frame = false;
  std::size_t seen_in_late_update = 0;
};

TEST_F(BattleEnemyManagerTest, SummonsAreMadeAtTheEndOfTheFrameWithTheirLevels) {
  Pool();
  auto* probe = w.Add<SummonProbe>("Summoner");
  probe->registry = w.registry;
  w->RunFrames(1);
  EXPECT_FALSE(probe->made_within_the_frame);
  EXPECT_EQ(probe->seen_in_late_update, 0u);
  ASSERT_EQ(probe->children.size(), 3u) << "three requests, three children; the unpooled id calls nothing";
  EXPECT_EQ(w.registry->EnemyList().size(), 3u);
  for (EnemyObject* e : probe->children) {
    EXPECT_EQ(e->level_vital, 10);
    EXPECT_EQ(e->level_attack, 20);
    EXPECT_EQ(e->level_defense, 30);
    EXPECT_EQ(e->level_total, 60);
    EXPECT_EQ(e->bossType, game::BossType::None);
    EXPECT_EQ(e->tileX, 1);
    EXPECT_EQ(e->state, EState::APPEAR);
  }
  EXPECT_TRUE(w.w.log.Contains("enemy 4040 is not pooled"));
}

}  // namespace
