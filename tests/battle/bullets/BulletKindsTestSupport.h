#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/resource/Template.h"
#include "game/battle/bullets/BrokenRockBullet.h"
#include "game/battle/bullets/CurveBullet.h"
#include "game/battle/bullets/DivisionBullet.h"
#include "game/battle/bullets/DropBullet.h"
#include "game/battle/bullets/FrozenBitBullet.h"
#include "game/battle/bullets/JumpingBullet.h"
#include "game/battle/bullets/RefrectBullet.h"
#include "game/battle/bullets/SatelliteBullet.h"
#include "game/battle/bullets/SpearBullet.h"
#include "game/battle/bullets/StopAndGotoTargetBullet.h"
#include "game/battle/bullets/SunBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

// The fixture of the bullet kind tests (BulletKinds*Test.cpp).
namespace bullet_kinds_test {

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletObject;
using game::CommonBullet;
using nlohmann::json;

inline constexpr int kKind = 500;   // the kind under test
inline constexpr int kChild = 501;  // what it releases: a plain moving bullet
using State = BulletObject::BulletObjectState;

// A straight designer curve from (t0, v0) to (t1, v1), as templates write it.
inline json Line(float t0, float v0, float t1, float v1) {
  const float slope = (v1 - v0) / (t1 - t0);
  return json::array({json::array({t0, v0, slope, slope}), json::array({t1, v1, slope, slope})});
}

// A seeded bullet system. Each case makes its kind's template under an id
// of its own: kKind + n lives 400 steps, kZero + n no step at all.
inline constexpr int kZero = 700;
class BulletKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w->random().Seed(20);
    json rows = json::array({AttackRow(kChild, {{"residualFrame", 400}})});
    for (int i = 0; i < 20; ++i) {
      rows.push_back(AttackRow(kKind + 10 + i, {{"residualFrame", 400}}));
      rows.push_back(AttackRow(kZero + i, {{"residualFrame", 0}}));
    }
    rows.push_back(AttackRow(kKind, {{"residualFrame", 2000}}));
    w.SetTable("MstAttack", rows);
    w.AddBulletSystem({kChild});
  }
  // A started bullet of the kind; the template is made on the id's first use.
  template <class T>
  T* Make(const std::string& type, json fields, float x = 0, float y = 0, float high = 0, int id = kKind,
          json children = json::array()) {
    if (!added_.contains(id)) {
      json component = {{"type", type}};
      for (auto& [k, v] : fields.items()) component[k] = v;
      auto tmpl = std::make_shared<engine::Template>();
      tmpl->path = "test/" + type + std::to_string(id);
      tmpl->tree = {{"name", type}, {"components", json::array({component})}, {"children", children}};
      EXPECT_TRUE(w.factory->AddTemplate(id, tmpl));
      added_.insert(id);
    }
    BulletObject* b = w.factory->Create(id, x, y, high, nullptr, nullptr, 0);
    auto* kind = dynamic_cast<T*>(b);
    EXPECT_NE(kind, nullptr) << type;
    return kind;
  }
  // The released bullets alive now, oldest first.
  std::vector<CommonBullet*> Children() {
    std::vector<CommonBullet*> out;
    for (const auto& ref : w.manager->BulletList())
      if (auto* b = dynamic_cast<CommonBullet*>(ref.Get()); b != nullptr && b->mst_id == kChild)
        out.push_back(b);
    return out;
  }
  // Ends a bullet and lets it go back to the factory.
  void Retire(BulletObject* b) {
    b->Dispose();
    w->RunFixedSteps(1);
    ASSERT_EQ(b->state, State::NONE);
  }

  BattleWorld w;
  std::set<int> added_;
};

}  // namespace bullet_kinds_test
