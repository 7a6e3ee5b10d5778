#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BulletCreater.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletCreater;
using game::CommonBullet;
using nlohmann::json;

namespace {

constexpr int kId = 7;

// A bullet system whose bullets stand still and live long, and one emitter.
class BulletCreaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstAttack", json::array({AttackRow(kId, {{"residualFrame", 10000}})}));
    w.AddBulletSystem({kId});
    emitter = w.Add<BulletCreater>("Emitter");
    emitter->bullet_mst_id = kId;
    emitter->object().SetActive(false);
    w->RunFrames(1);  // the emitter starts, counting nothing while inactive
    emitter->object().SetActive(true);
  }
  // The live bullets, oldest first.
  std::vector<CommonBullet*> Bullets() {
    std::vector<CommonBullet*> out;
    for (const auto& ref : w.manager->BulletList())
      if (auto* b = dynamic_cast<CommonBullet*>(ref.Get())) out.push_back(b);
    return out;
  }
  // The counts at which the emitter fired during the next n steps.
  std::vector<int> FiringCounts(int n) {
    std::vector<int> fired;
    for (int i = 0; i < n; ++i) {
      const std::size_t before = Bullets().size();
      const int count = emitter->Cnt();
      w->RunFixedSteps(1);
      if (Bullets().size() > before) fired.push_back(count);
    }
    return fired;
  }

  BattleWorld w;
  BulletCreater* emitter = nullptr;
};

TEST_F(BulletCreaterTest, FiresOnItsSchedule) {
  struct Case {
    bool loop;
    int interval;
    int delay;
    std::vector<int> fired;  // counts at which a volley flies in the first 70 steps
  };
  const Case cases[] = {
      {true, 30, 0, {0, 30, 60}},
      {true, 30, 29, {29, 59}},
      {false, 30, 10, {10}},
      {true, 0, 3, {3}},   // a remainder by 0 is the count: once, at the delay
      {true, 30, 30, {}},  // a delay at or beyond the interval never comes round
      {true, -4, 2, {2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " interval " << c.interval << " delay "
                                    << c.delay);
    emitter->loop = c.loop;
    emitter->create_interval = c.interval;
    emitter->delay = c.delay;
    emitter->object().SetActive(false);
    emitter->object().SetActive(true);  // the count starts again
    ASSERT_EQ(emitter->Cnt(), 0);
    EXPECT_EQ(FiringCounts(70), c.fired);
  }
}

TEST_F(BulletCreaterTest, OneShotFiresAgainOnlyAfterReenabling) {
  emitter->loop = false;
  emitter->delay = 10;
  EXPECT_EQ(FiringCounts(11), std::vector<int>{10});  // its eleventh counted step
  EXPECT_TRUE(FiringCounts(100).empty());
  emitter->object().SetActive(false);
  w->RunFixedSteps(5);  // disabled: nothing counts
  emitter->object().SetActive(true);
  EXPECT_EQ(FiringCounts(20), std::vector<int>{10});
}

TEST_F(BulletCreaterTest, CountsOnlyWhileTheBattleIsControlable) {
  w->RunFixedSteps(3);
  const int count = emitter->Cnt();
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFixedSteps(5);
  EXPECT_EQ(emitter->Cnt(), count);
}

TEST_F(BulletCreaterTest, VolleysFanAroundTheAngle) {
  struct Case {
    int way;
    float angle;
    std::vector<float> headings;
  };
  const Case cases[] = {
      {0, 0, {}}, {1, 30, {30}}, {3, 0, {-10, 0, 10}}, {2, 0, {-10, 0}}, {4, 0, {-20, -10, 0, 10}},
  };
  emitter->create_interval = 1000;
  emitter->angle_way_interval = 10;
  emitter->speed = 2.5f;
  emitter->add_rotate = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way);
    emitter->way = c.way;
    emitter->angle = c.angle;
    emitter->object().SetActive(false);
    emitter->object().SetActive(true);
    const std::size_t before = Bullets().size();
    w->RunFixedSteps(1);
    const std::vector<CommonBullet*> all = Bullets();
    ASSERT_EQ(all.size() - before, c.headings.size());
    for (std::size_t i = 0; i < c.headings.size(); ++i) {
      const CommonBullet* b = all[before + i];
      EXPECT_FLOAT_EQ(b->Degree(), c.headings[i]);
      EXPECT_FLOAT_EQ(b->Speed(), 2.5f);
      EXPECT_FLOAT_EQ(b->AddRotate(), 3);
      EXPECT_EQ(b->Author(), nullptr);
    }
  }
  EXPECT_EQ(emitter->Cnt(), 1);  // the count runs whatever the volley holds
}

TEST_F(BulletCreaterTest, BulletsShareTheEmittersIdOrTakeFreshOnes) {
  BulletCreater* second = w.Add<BulletCreater>("Second");
  second->bullet_mst_id = kId;
  second->unique_index = 1;
  emitter->create_interval = 1000;
  second->create_interval = 1000;
  EXPECT_EQ(emitter->GetUnique(), -700);
  EXPECT_EQ(second->GetUnique(), -701);
  emitter->way = 2;
  second->way = 2;
  second->unique_absolute_flag = false;
  EXPECT_EQ(second->GetUnique(), 0);
  w->RunFrames(1);      // the first volley; the second emitter starts
  w->RunFixedSteps(1);  // its first volley
  std::vector<std::int64_t> ids;
  for (const CommonBullet* b : Bullets()) ids.push_back(b->uniqueID);
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], -700);
  EXPECT_EQ(ids[1], -700);
  EXPECT_GE(ids[2], 0);
  EXPECT_GE(ids[3], 0);
  EXPECT_NE(ids[2], ids[3]);
}

TEST_F(BulletCreaterTest, PositionIsComposedUpToItsPositionParent) {
  // Outer (ignored: above the parent) > Parent (at 100, 50, scaled 2 x 3,
  // turned 90) > Mid (at 10, 0, scale 1, turned 0) > the emitter at (1, 2).
  engine::SceneObject* outer = w->CreateObject("Outer");
  outer->SetLocalPosition({500, 500, 0});
  engine::SceneObject* parent = w->CreateObject("Parent", outer);
  parent->SetLocalPosition({100, 50, 0});
  parent->SetLocalScale({2, 3, 1});
  parent->SetLocalRotation(90);
  engine::SceneObject* mid = w->CreateObject("Mid", parent);
  mid->SetLocalPosition({10, 0, 0});
  BulletCreater* e = w.Add<BulletCreater>("Emitter", mid);
  e->object().SetLocalPosition({1, 2, 0});
  e->bullet_mst_id = kId;
  e->position_parent.Reset(parent);
  // In Mid's space (11, 2); scaled (22, 6); turned 90: (-6, 22); plus (100, 50).
  const engine::Vec3 p = e->GetPosition();
  EXPECT_NEAR(p.x, 94, 1e-4);
  EXPECT_NEAR(p.y, 72, 1e-4);
  // Without a parent the walk goes to the top: Outer adds its (500, 500).
  e->position_parent.Reset();
  EXPECT_NEAR(e->GetPosition().x, 594, 1e-4);
  EXPECT_NEAR(e->GetPosition().y, 572, 1e-4);
  // The volley starts there, at height 0.
  emitter->object().SetActive(false);
  e->position_parent.Reset(parent);
  e->create_interval = 1000;  // one volley, once it has started
  w->RunFixedSteps(2);
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_NEAR(Bullets()[0]->x, 94, 1e-4);
  EXPECT_NEAR(Bullets()[0]->y, 72, 1e-4);
  EXPECT_EQ(Bullets()[0]->high, 0);
}

}  // namespace
