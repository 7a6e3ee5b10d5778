#include "game/battle/bullets/SunBullet.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletSteps.h"
#include "game/data/MstBattleRecords.h"

namespace game {

bool SunBullet::IsCreateStep() const {
  // No remainder by 0: such a sun throws only on its first step.
  if (create_interval == 0) return frameCount == 0;
  return frameCount % create_interval == 0;
}

void SunBullet::updateControllable() {
  using namespace bullet_steps;
  if (speed_ <= creatable_speed && IsCreateStep()) {
    BulletManager* manager = BulletManager::Instance(world());
    for (int i = 0; i < create_num_at_once && manager != nullptr; ++i) {
      const float h = world().random().Range(0.0f, 360.0f);
      const float rad = h * kDegToRad;
      const float reach = create_bullet_distance * scaleX;
      const float first = create_bullet_first_speed;
      const float mul = create_bullet_mul_speed;
      manager->CreateForBullet(create_bullet_id, x + reach * std::cos(rad), y + reach * std::sin(rad), high,
                               Author(), nullptr, 0, [first, h, mul](BulletObject* made) {
                                 if (auto* common = dynamic_cast<CommonBullet*>(made)) {
                                   common->SetFirstSpeed(first);
                                   common->SetFirstDegree(h);
                                   common->SetMultipleSpeed(mul);
                                 }
                               });
    }
  }
  const int residual = mst_bullet_ != nullptr ? mst_bullet_->residualFrame : 0;
  const float s = curve_scale.Evaluate(PhaseRatio(frameCount, residual));
  scaleX = s;
  scaleY = s;
  CommonBullet::updateControllable();
}

void SunBullet::Describe(engine::TypeBuilder<SunBullet>& t) {
  t.Base<CommonBullet>()
      .Field("create_bullet_id", &SunBullet::create_bullet_id)
      .Field("create_num_at_once", &SunBullet::create_num_at_once)
      .Field("create_bullet_first_speed", &SunBullet::create_bullet_first_speed)
      .Field("create_bullet_mul_speed", &SunBullet::create_bullet_mul_speed)
      .Field("create_interval", &SunBullet::create_interval)
      .Field("curve_scale", &SunBullet::curve_scale)
      .Field("creatable_speed", &SunBullet::creatable_speed)
      .Field("create_bullet_distance", &SunBullet::create_bullet_distance);
}

}  // namespace game
