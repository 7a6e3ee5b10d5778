#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyObject.h"

namespace testing_support {

inline constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// Standing in for the enemy families for one frame: each new enemy becomes
// controllable, each dead one ends, and every controllable one not spared
// takes a familiar's sword bullet through the real hit pass.
// `seen` keeps the ids of the enemies on_appear was told of (an ended
// enemy's memory may be reused by a later one, its id never).
inline void ActAsFamilies(engine::World& world, std::vector<std::int64_t>& seen,
                          const std::function<bool(game::EnemyObject*)>& spared,
                          const std::function<void(game::EnemyObject*)>& on_appear = {}) {
  auto* registry = game::BattleEnemyManager::Instance(world);
  auto* bullets = game::BulletFactory::Instance(world);
  game::BattleTsukaimaObject* familiar =
      game::Scene_Battle::Instance(world)->GetCurrentPlayer()->TsukaimaObject();
  for (const auto& ref : registry->EnemyList()) {
    game::EnemyObject* e = ref.Get();
    if (e == nullptr) continue;
    // A walking enemy makes its own entrance and fall; the others are made
    // controllable and ended here.
    const bool walks = dynamic_cast<game::CommonEnemy*>(e) != nullptr;
    if (e->state == game::EnemyObject::EnemyObjectState::APPEAR) {
      if (on_appear && std::find(seen.begin(), seen.end(), e->uniqueID) == seen.end()) {
        seen.push_back(e->uniqueID);
        on_appear(e);
      }
      if (!walks) e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
    }
    if (e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE && !spared(e)) {
      const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
      bullets->Create(kSwordAttack, p.x, p.y, 0, familiar, nullptr, 0);
    }
    if (e->state == game::EnemyObject::EnemyObjectState::DEAD && !walks)
      e->state = game::EnemyObject::EnemyObjectState::END;
  }
}

}  // namespace testing_support
