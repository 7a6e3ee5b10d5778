/*
 * Counts its own flight steps and, once they are used up, spends one more step releasing the ring
 * of bullets through BulletManager and disposing of itself. Until then the common step moves it,
 * and that step's limits can end it before any split.
 */
#include "game/battle/bullets/DivisionBullet.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"

namespace game {

void DivisionBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                          BattleObject* follow, std::int64_t forced_id) {
  division_cnt_ = 0;
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
}

float DivisionBullet::DivisionDegree(int i) const {
  // Keeps the division below off zero. With 8 bullets and base 0, bullet 3 gets 3 x 360 / 8 = 135
  // degrees.
  if (division_num <= 0) return division_base_degree;
  return division_base_degree + static_cast<float>(i) * 360.0f / static_cast<float>(division_num);
}

void DivisionBullet::updateControllable() {
  // With division_frame 60, calls 1 to 60 fly and call 61 splits without moving.
  if (division_cnt_ < division_frame) {
    ++division_cnt_;
    CommonBullet::updateControllable();
    return;
  }
  if (BulletManager* manager = BulletManager::Instance(world())) {
    for (int i = 0; i < division_num; ++i) {
      const float degree = DivisionDegree(i);
      const float first = division_first_speed;
      manager->CreateForBullet(division_bullet_id, x, y, high, Author(), parent.Get(), 0,
                               [degree, first](BulletObject* made) {
                                 // A released bullet of another kind has no such setters and is
                                 // left as made.
                                 if (auto* common = dynamic_cast<CommonBullet*>(made)) {
                                   common->SetFirstDegree(degree);
                                   common->SetFirstSpeed(first);
                                 }
                               });
    }
  }
  // Also reached without a manager: the bullet then ends releasing nothing.
  Dispose();
}

void DivisionBullet::Describe(engine::TypeBuilder<DivisionBullet>& t) {
  t.Base<CommonBullet>()
      .Field("division_frame", &DivisionBullet::division_frame)
      .Field("division_num", &DivisionBullet::division_num)
      .Field("division_bullet_id", &DivisionBullet::division_bullet_id)
      .Field("division_first_speed", &DivisionBullet::division_first_speed)
      .Field("division_base_degree", &DivisionBullet::division_base_degree);
}

}  // namespace game
