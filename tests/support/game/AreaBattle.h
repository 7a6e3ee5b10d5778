#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace kind_test {

// The battle of a demo area as the game starts it, its wave clock held:
// enemies are made by the battle's own factory from the area's pooled
// templates, and their bullets hit no familiar (the familiar stands, unhurt,
// as a target). The bullet manager serves its queue before the enemies step,
// so what an enemy queued in a step is waiting right after it.
class AreaBattle {
 public:
  explicit AreaBattle(int area) {
    scene = bundles.StartAreaBattle(area);
    if (scene == nullptr) return;
    table = game::EnemyTableManager::Instance(*world);
    table->SetEnabled(false);
    bullets = game::BulletManager::Instance(*world);
    bullets->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
    familiar = scene->GetCurrentPlayer()->TsukaimaObject();
  }
  bool Ready() const { return scene != nullptr && familiar != nullptr; }

  // An enemy of that id at a tile, all three levels `level`.
  template <class Kind>
  Kind* Spawn(int enemy_id, int tile_x, int tile_y, int level) {
    return Spawn<Kind>(enemy_id, tile_x, tile_y, level, level, level);
  }
  template <class Kind>
  Kind* Spawn(int enemy_id, int tile_x, int tile_y, int vital, int atk, int def) {
    game::MstBattleEnemyTable row;
    row.enemy_id = enemy_id;
    row.pos_x = tile_x;
    row.pos_y = tile_y;
    row.lv_vital = vital;
    row.lv_atk = atk;
    row.lv_def = def;
    game::EnemyObject* source = table->GetPoolEnemy(enemy_id);
    EXPECT_NE(source, nullptr) << "enemy " << enemy_id << " is not pooled in this area";
    if (source == nullptr) return nullptr;
    return dynamic_cast<Kind*>(game::EnemyFactory::Instance(*world)->Create(row, source, 0));
  }

  // Puts the familiar on a tile.
  void FamiliarAt(int tile_x, int tile_y) {
    familiar->tileX = tile_x;
    familiar->tileY = tile_y;
  }

  // Replaces every lottery with the enemy's scripted one: one group per
  // entry {custom value, action number}, drawn while the enemy's custom
  // value equals it (always for kAnyValue; a later matching entry wins),
  // holding that one action, drawn for certain.
  static constexpr int kAnyValue = -1000;
  bool ScriptLottery(int enemy_id, const std::vector<std::pair<int, int>>& value_and_action_no) {
    std::string lots = "[", actions = "[";
    int n = 0;
    for (const auto& [value, no] : value_and_action_no) {
      ++n;
      const std::string id = std::to_string(n);
      if (n > 1) lots += ",", actions += ",";
      lots += R"({"id": )" + id + R"(, "mst_id": )" + id + R"(, "enemyMstId": )" + std::to_string(enemy_id) +
              R"(, "lotLvMin": 0, "lotLvMax": 999)";
      if (value != kAnyValue)
        lots += R"(, "conditionA": 7, "formulaA": 1, "conditionAB": 1, "valueA": )" + std::to_string(value);
      lots += "}";
      actions += R"({"id": )" + id + R"(, "mst_id": )" + id + R"(, "actionNo": )" + std::to_string(no) +
                 R"(, "name": "Scripted)" + std::to_string(no) + R"(", "groupID": )" + id +
                 R"(, "lotRate": 100})";
    }
    lots += "]", actions += "]";
    game::MasterAccess access(*world);
    return access.SetMaster("MstEnemyActionLot", lots) && access.SetMaster("MstEnemyAction", actions);
  }

  // Bullet requests queued by the step just run.
  int Queued() const { return static_cast<int>(bullets->RequestCount()); }
  // The live moving bullets of an attack id made since the last call.
  std::vector<game::CommonBullet*> NewBullets(int attack_id) {
    std::vector<game::CommonBullet*> out;
    for (const auto& ref : bullets->BulletList()) {
      game::BulletObject* b = ref.Get();
      if (b == nullptr || b->mst_id != attack_id) continue;
      if (std::find(seen_.begin(), seen_.end(), b->uniqueID) != seen_.end()) continue;
      seen_.push_back(b->uniqueID);
      if (auto* c = dynamic_cast<game::CommonBullet*>(b)) out.push_back(c);
    }
    return out;
  }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};  // the areas' templates, bundle-only ones too
  game::Scene_Battle* scene = nullptr;
  game::EnemyTableManager* table = nullptr;
  game::BulletManager* bullets = nullptr;
  game::BattleTsukaimaObject* familiar = nullptr;

 private:
  std::vector<std::int64_t> seen_;
};

}  // namespace kind_test
