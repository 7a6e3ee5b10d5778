#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/resource/Template.h"
#include "game/battle/bullets/BulletCreaterFromBullet.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using game::BulletObject;
using game::CommonBullet;
using nlohmann::json;

namespace {

constexpr int kCarrier = 40;
constexpr int kDrop = 41;

// A moving bullet carrying a one-shot emitter two steps after each start.
class BulletCreaterFromBulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstAttack", json::array({AttackRow(kCarrier, {{"residualFrame", 1000}}),
                                         AttackRow(kDrop, {{"residualFrame", 1000}})}));
    w.AddBulletSystem({kDrop});
    auto tmpl = std::make_shared<engine::Template>();
    tmpl->path = "test/carrier";
    tmpl->tree = json::parse(R"({
      "name": "Carrier",
      "components": [{"type": "CommonBullet", "global_position": "Global", "first_speed": 2.0}],
      "children": [{"name": "Global", "children": [{"name": "Emitter", "transform": {"position": [0, -10, 0]},
        "components": [{"type": "BulletCreaterFromBullet", "bullet": "/", "position_parent": "/",
                        "bullet_mst_id": 41, "loop": false, "delay": 2, "way": 1, "angle": -90, "speed": 1.0}]}]}]
    })");
    ASSERT_TRUE(w.factory->AddTemplate(kCarrier, tmpl));
    w.factory->SetDisactivePoolBullet();  // as the battle does once its pools are ready
  }
  std::vector<CommonBullet*> Drops() {
    std::vector<CommonBullet*> out;
    for (const auto& ref : w.manager->BulletList())
      if (auto* b = dynamic_cast<CommonBullet*>(ref.Get()); b != nullptr && b->mst_id == kDrop)
        out.push_back(b);
    return out;
  }

  BattleWorld w;
};

TEST_F(BulletCreaterFromBulletTest, DropsCarryTheAuthorOfTheirBulletAndRestartWithIt) {
  auto* author = w.Add<TestFighter>("Author");
  BulletObject* carrier = w.factory->Create(kCarrier, 100, 0, 0, author, nullptr, 0);
  ASSERT_NE(carrier, nullptr);
  auto* emitter = carrier->object().GetComponentInChildren<game::BulletCreaterFromBullet>(true);
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->GetBattleChara(), author);
  w->RunFixedSteps(4);
  std::vector<CommonBullet*> drops = Drops();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]->Author(), author);
  EXPECT_FLOAT_EQ(drops[0]->Degree(), -90);
  EXPECT_EQ(drops[0]->uniqueID, -4100);
  // Under the moving ground node: where the carrier was when the volley flew.
  EXPECT_NEAR(drops[0]->y, -10, 1e-4);
  EXPECT_GT(drops[0]->x, 100);
  w->RunFixedSteps(20);
  EXPECT_EQ(Drops().size(), 1u);  // one shot a life

  carrier->Dispose();
  w->RunFixedSteps(1);  // back in the factory, hidden
  BulletObject* again = w.factory->Create(kCarrier, 0, 0, 0, nullptr, nullptr, 0);
  ASSERT_EQ(again, carrier);
  EXPECT_EQ(emitter->Cnt(), 0);  // counted afresh from its new start
  EXPECT_EQ(emitter->GetBattleChara(), nullptr);
  w->RunFixedSteps(4);
  drops = Drops();
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1]->Author(), nullptr);
}

}  // namespace
