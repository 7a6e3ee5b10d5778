#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MasterTables.h"
#include "tests/support/TestWorld.h"

namespace familiar_test {

using AnimeType = game::TsukaimaAnimator::TsukaimaAnimeType;
using FamiliarState = game::BattleTsukaimaObject::STATE;

// The battle of the first demo area on the built resources, loaded as the
// game loads it: the familiar comes from its battle template and sits in the
// scene with the real controls, factories and panel.
class FamiliarBattle : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world)); }

  // Adds rows to a master table (the demo rows stay).
  void AddRows(const std::string& table, const nlohmann::json& extra) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (const auto& r : extra) rows.push_back(r);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
  }

  void StartBattle() {
    ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
    ASSERT_TRUE(world->RunUntil(
        [&] { return scene() && scene()->State() == game::Scene_Battle::STATE::CONTROLABLE; }, 600));
    ASSERT_NE(familiar(), nullptr);
    ASSERT_NE(familiar()->anime(), nullptr);
  }

  // A bullet of that attack row far from everything, without an author.
  game::BulletObject* Bullet(int attack_id) {
    auto* b = world->CreateObject("TestBullet")->AddComponent<game::BulletObject>();
    b->Init(5000, 5000, 0, attack_id, nullptr, nullptr, 0);
    return b;
  }

  // An attack row that takes exactly `damage` HP (no spread, its floor).
  static nlohmann::json AttackRow(int id, int attacktype, int damage) {
    return {{"id", id},           {"mst_id", id},         {"attacktype", attacktype},
            {"activeFrame", 100}, {"residualFrame", 100}, {"radius", 1.0},
            {"hitInterval", 10},  {"lowest", damage},     {"randomRatio", 0},
            {"spvalue", 1.0},     {"stunRate", 1.0}};
  }

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleTsukaimaObject* familiar() { return player()->TsukaimaObject(); }
  game::TsukaimaAnimator* anime() { return familiar()->anime(); }
  float StunOffset() { return familiar()->stun_position->LocalPosition().x; }

  testing_support::GameWorld world;
};

}  // namespace familiar_test
