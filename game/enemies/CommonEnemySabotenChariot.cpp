/*
 * Counts its updateMove calls in bullet_cnt_ and, when the count's place in the cycle is listed in
 * needle_frames, creates a ring of needles around itself before the walker's own step. The count
 * restarts at initialization, and the ring size follows the enemy's attack level.
 */
#include "game/enemies/CommonEnemySabotenChariot.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemySabotenChariot::initializeCommonEnemy() {
  bullet_cnt_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

int CommonEnemySabotenChariot::NeedleAmount() const {
  // Blends by level / 100 and drops the fraction: with 8 and 32, level 50 gives 20, and level 51
  // gives 20.24, so 20.
  return static_cast<int>(enemy_kind::Lerp(static_cast<float>(needle_amount_lv0),
                                           static_cast<float>(needle_amount_lv_max),
                                           static_cast<float>(level_attack) / 100.0f));
}

void CommonEnemySabotenChariot::updateMove() {
  const int phase = enemy_kind::Mod(bullet_cnt_, needle_duration);
  for (int f : needle_frames) {
    if (phase != f) continue;
    FireRing();
    break;
  }
  // Goes up on steps without a ring too; with a duration of 150, counts 10 and 160 both have phase
  // 10.
  ++bullet_cnt_;
  CommonEnemy::updateMove();
}

void CommonEnemySabotenChariot::FireRing() {
  const int n = NeedleAmount();
  const int a0 = world().random().Range(0, 360);
  const engine::Vec3 p = GetPosition();
  BulletFactory* factory = BulletFactory::Instance(world());
  // Integer division leaves the remainder in the last gap: 32 needles stand 11 degrees apart and
  // the last gap is 19.
  for (int j = 0; factory != nullptr && j < n; ++j) {
    BulletObject* made = factory->Create(kAttackNeedle, p.x, p.y, 0, this, nullptr, 0);
    auto* needle = dynamic_cast<CommonBullet*>(made);
    if (needle == nullptr) continue;
    // The step between needles is a whole number of degrees.
    needle->SetFirstDegree(static_cast<float>(a0 + 360 / n * j));
    needle->SetFirstSpeed(needle_spped);
  }
  PlayBattleSE(world(), kSoundNeedle);
}

void CommonEnemySabotenChariot::Describe(engine::TypeBuilder<CommonEnemySabotenChariot>& t) {
  using T = CommonEnemySabotenChariot;
  t.Base<CommonEnemy>()
      .Field("needle_amount_lv0", &T::needle_amount_lv0)
      .Field("needle_amount_lv_max", &T::needle_amount_lv_max)
      .Field("needle_duration", &T::needle_duration)
      .Field("needle_frames", &T::needle_frames)
      .Field("needle_spped", &T::needle_spped);
}

}  // namespace game
