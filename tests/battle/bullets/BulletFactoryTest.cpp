/*
 * Follows bullets through the factory that creates, keeps and reuses them. The first test ends
 * bullets and creates new ones to trace the queue kept for an attack id: an ended bullet joins at
 * the back and Create takes from the front. The second loads the demo attack table, waits for the
 * pool of a normal and then of a tutorial battle, and compares damage with stun in the table's
 * rows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/bullets/BulletManagerTestSupport.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using bullet_manager_test::BulletManagerTest;
using bullet_manager_test::FixedAttack;
using game::BulletObject;
using game::CommonBullet;
using game::EnemyObject;
using State = game::BulletObject::BulletObjectState;
using nlohmann::json;

namespace {

// The same battle: the factory's side of a bullet's life.
class BulletFactoryTest : public BulletManagerTest {};

TEST_F(BulletFactoryTest, ReuseTakesTheOldestWaitingBulletOfItsId) {
  auto waiting = [&](int id) {
    std::vector<BulletObject*> out;
    for (const auto& ref : w.factory->RecycleObjects(id)) out.push_back(ref.Get());
    return out;
  };
  auto end_all = [&](std::initializer_list<BulletObject*> bullets) {
    for (BulletObject* b : bullets) b->Dispose();
    w->RunFixedSteps(1);  // each returns on its own step, in creation order
  };
  BulletObject* a = Create(13, 0, 0);
  BulletObject* b = Create(13, 0, 0);
  BulletObject* c = Create(13, 0, 0);
  BulletObject* other = Create(12, 0, 0);
  end_all({a, b, c, other});
  EXPECT_EQ(waiting(13), (std::vector<BulletObject*>{a, b, c}));
  // Three of id 13 and one of id 12: this count runs over the ids together.
  EXPECT_EQ(w.factory->RecycleCount(), 4u);

  EXPECT_EQ(Create(13, 0, 0), a);
  EXPECT_EQ(Create(13, 0, 0), b);
  end_all({a});
  // c never left the queue and b is still live, so a, ended for the second time, stands behind c.
  EXPECT_EQ(waiting(13), (std::vector<BulletObject*>{c, a}));
  w->DestroyNow(&c->object());  // gone with its scene: passed over
  EXPECT_EQ(Create(13, 0, 0), a);
  EXPECT_TRUE(waiting(13).empty());
  // a and b are both in use and nothing waits under id 13, so the factory has to build another
  // bullet.
  BulletObject* fresh = Create(13, 0, 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(waiting(12), (std::vector<BulletObject*>{other}));
  EXPECT_TRUE(w.factory->RecycleObjects(99).empty());
  // Only other still waits; the entry of the destroyed c does not count.
  EXPECT_EQ(w.factory->RecycleCount(), 1u);
}

TEST(BulletFactoryContent, EveryDemoAttackHasABulletTemplate) {
  BattleWorld w;
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstAttack.json");
  std::stringstream text;
  text << in.rdbuf();
  w.SetTable("MstAttack", json::parse(text.str()));
  auto* factory = w.Add<game::BulletFactory>("factory");
  factory->PoolBullet(false);
  EXPECT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 10));
  EXPECT_EQ(factory->PooledCount(), static_cast<std::size_t>(factory->PoolMax()));
  EXPECT_EQ(w.w.log.Errors(), 0);

  // One factory per battle: the tutorial's pool is made by a new one.
  w->DestroyNow(&factory->object());
  auto* tutorial = w.Add<game::BulletFactory>("tutorial");
  tutorial->PoolBullet(true);
  EXPECT_TRUE(w->RunUntil([&] { return tutorial->IsPooled(); }, 10));
  EXPECT_EQ(tutorial->PooledCount(), 7u);
  EXPECT_EQ(w.w.log.Errors(), 0);

  // Every demo attack that deals damage also carries stun power for each
  // part it deals.
  for (const game::MstAttack& row : game::BattleMasterLookup::Attacks(*w)) {
    if (row.attacktype != game::AttackType::Attack) continue;
    // Comparing the two conditions checks both directions: an attack of 10 with a stun of 0 fails,
    // and so does an attack of 0 with a stun of 5.
    EXPECT_EQ(row.phatk > 0, row.phstun > 0) << row.mst_id;
    EXPECT_EQ(row.mgatk > 0, row.mgstun > 0) << row.mst_id;
  }
}

}  // namespace
