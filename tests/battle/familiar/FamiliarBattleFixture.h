#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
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
  void AddRows(const std::string& table, const nlohmann::json& extra);

  void StartBattle();

  // A bullet of that attack row far from everything, without an author.
  game::BulletObject* Bullet(int attack_id) {
    auto* b = world->CreateObject("TestBullet")->AddComponent<game::BulletObject>();
    b->Init(5000, 5000, 0, attack_id, nullptr, nullptr, 0);
    return b;
  }

  // An attack row that takes exactly `damage` HP (no spread, its floor).
  static nlohmann::json AttackRow(int id, int attacktype, int damage);

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }
  game::BattleTsukaimaObject* familiar() { return player()->TsukaimaObject(); }
  game::TsukaimaAnimator* anime() { return familiar()->anime(); }
  float StunOffset() { return familiar()->stun_position->LocalPosition().x; }

  testing_support::GameWorld world;
};

}  // namespace familiar_test
