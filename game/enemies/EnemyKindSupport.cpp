#include "game/enemies/EnemyKindSupport.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game::enemy_kind {

void QueueMovingBullet(engine::World& world, int attack_id, float x, float y, float high,
                       BattleCharObject* author, BattleObject* parent, float degree, float speed,
                       float speed_factor) {
  BulletManager* manager = BulletManager::Instance(world);
  if (manager == nullptr) return;
  // Three floats: small enough for the callback's own storage.
  manager->CreateForBullet(attack_id, x, y, high, author, parent, 0,
                           [degree, speed, speed_factor](BulletObject* bullet) {
                             auto* moving = dynamic_cast<CommonBullet*>(bullet);
                             if (moving == nullptr) return;
                             moving->SetFirstDegree(degree);
                             moving->SetFirstSpeed(speed);
                             if (speed_factor > 0.0f) moving->SetMultipleSpeed(speed_factor);
                           });
}

void QueueBullet(engine::World& world, int attack_id, float x, float y, float high, BattleCharObject* author,
                 BattleObject* parent) {
  if (BulletManager* manager = BulletManager::Instance(world))
    manager->CreateForBullet(attack_id, x, y, high, author, parent, 0);
}

bool IsBulletLive(engine::World& world, int attack_id) {
  BulletManager* manager = BulletManager::Instance(world);
  if (manager == nullptr) return false;
  for (const engine::Ref<BulletObject>& ref : manager->BulletList()) {
    const BulletObject* b = ref.Get();
    if (b != nullptr && b->mst_id == attack_id && b->IsActiveAndEnabled()) return true;
  }
  return false;
}

float DegreeTo(float x0, float y0, float x1, float y1) { return std::atan2(y1 - y0, x1 - x0) * 57.29578f; }

EnemyActionSelector* SelectorOf(const engine::Component& owner, EnemyActionSelector* selector, bool& warned) {
  if (selector == nullptr && !warned) {
    warned = true;
    owner.world().log().Warning("'" + owner.object().Path() +
                                "': the template has no EnemyActionSelector in 'action_selector'; "
                                "the enemy stands idle");
  }
  return selector;
}

float EvaluateCurve(const engine::Component& owner, const engine::Curve& curve, const char* name, float t,
                    bool& warned) {
  if (!curve.Empty()) return curve.Evaluate(t);
  if (!warned) {
    warned = true;
    owner.world().log().Warning("'" + owner.object().Path() + "': the template has no curve '" + name +
                                "'; it reads 0");
  }
  return 0.0f;
}

void PlayDirectionClip(EnemyAnimeController* anime, EnemyDirection dir, DirectionClips clips, bool restart) {
  if (anime == nullptr) return;
  switch (dir) {
    case EnemyDirection::UP:
      anime->PlayOther(clips.up, restart);
      return;
    case EnemyDirection::DOWN:
      anime->PlayOther(clips.down, restart);
      return;
    case EnemyDirection::LEFT:
      anime->PlayOther(clips.left, restart);
      return;
    case EnemyDirection::RIGHT:
      anime->PlayOther(clips.right, restart);
      return;
    case EnemyDirection::NONE:
      return;
  }
}

void SetRunEffect(const engine::Component& owner, engine::ParticleSystem* effect, bool on, bool& warned) {
  if (effect != nullptr) {
    effect->emission = on;
    return;
  }
  if (warned) return;
  warned = true;
  owner.world().log().Warning("'" + owner.object().Path() +
                              "': the template has no particle system in 'run_effect'; it raises no dust");
}

}  // namespace game::enemy_kind
