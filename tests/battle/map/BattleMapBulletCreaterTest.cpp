/*
 * Builds a map object that carries only the bullet timetable and steps it in a small battle world,
 * noting which bullets appear on which counted step. Timetable sets the component's fields, and
 * Fired then drives the steps and serves the requests they leave with the bullet manager.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/battle/map/BattleMapBulletCreater.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BattleMapBulletCreater;
using nlohmann::json;

namespace {

class BattleMapBulletCreaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstAttack", json::array({AttackRow(1, {{"residualFrame", 1000}}),
                                         AttackRow(2, {{"residualFrame", 1000}})}));
    w.AddBulletSystem({1, 2});
  }
  // The timetable on a map object, as a template sets it.
  BattleMapBulletCreater* Timetable(json fields) {
    json component = {{"type", "BattleMapBulletCreater"}};
    for (auto& [k, v] : fields.items()) component[k] = v;
    engine::SceneObject* o = w->Instantiate(json{{"name", "Map"}, {"components", {component}}}, "test/map");
    return o->GetComponent<BattleMapBulletCreater>();
  }
  // (step counted, attack id, x) of every bullet made in the next n steps.
  std::vector<std::vector<int>> Fired(BattleMapBulletCreater* t, int n) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < n; ++i) {
      // Read before the step runs, so a bullet is listed under the count that fired it, not the
      // one after.
      const int step = t->Cnt();
      w->RunFixedSteps(1);
      if (w.manager->RequestCount() == 0) continue;
      w.manager->ServeRequests();
      // Bullets of earlier steps are still listed; a frame count of 0 in APPEAR picks out the new
      // ones.
      for (const auto& ref : w.manager->BulletList())
        if (ref.Get()->FrameCnt() == 0 && ref.Get()->state == game::BulletObject::BulletObjectState::APPEAR)
          out.push_back({step, ref.Get()->mst_id, static_cast<int>(ref.Get()->x)});
    }
    return out;
  }

  BattleWorld w;
};

TEST_F(BattleMapBulletCreaterTest, EntriesFireOnceOnTheirCountedStep) {
  BattleMapBulletCreater* t = Timetable({{"bullet_seconds", {2.5, 0.01, 2.5}},
                                         {"bullet_ids", {1, 2, 2}},
                                         {"bullet_pos", {{10, 0}, {20, 0}, {30, 5}}}});
  // At 60 steps a second 2.5 s is step 150, and 0.01 s (0.6 of a step) falls on step 0. Entries
  // need no time order, and two may share a step.
  ASSERT_EQ(t->Cnt(), 0);
  const auto fired = Fired(t, 400);
  EXPECT_EQ(fired, (std::vector<std::vector<int>>{{0, 2, 20}, {150, 1, 10}, {150, 2, 30}}));
  EXPECT_EQ(w.w.log.Errors(), 0);
}

TEST_F(BattleMapBulletCreaterTest, CountsOnlyWhileControlableAndPlaysTheShortestList) {
  BattleMapBulletCreater* t =
      Timetable({{"bullet_seconds", {0.05, 0.1}}, {"bullet_ids", {1, 1}}, {"bullet_pos", {{1, 0}}}});
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "the first 1 play"));
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFixedSteps(10);
  EXPECT_EQ(t->Cnt(), 0);
  w.SetState(game::BattleState::STATE::CONTROLABLE);
  // The count starts from 0 after the pause, so 0.05 s fires on step 3. The 0.1 s entry has no
  // position and stays silent, though its step 6 lies within the 20.
  EXPECT_EQ(Fired(t, 20), (std::vector<std::vector<int>>{{3, 1, 1}}));
  EXPECT_EQ(w.w.log.Errors(), 1);
}

}  // namespace
