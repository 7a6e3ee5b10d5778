#include "game/enemies/EnemyFactory.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

float EnemyFactory::GetBadStatusFade(int count) const {
  if (bad_status_anime_frame <= 0) return bad_status_fade_curve.Evaluate(0.0f);
  return bad_status_fade_curve.Evaluate(static_cast<float>(count) /
                                        static_cast<float>(bad_status_anime_frame));
}

void EnemyFactory::Describe(engine::TypeBuilder<EnemyFactory>& t) {
  using T = EnemyFactory;
  t.Field("default_material", &T::default_material)
      .Field("damage_material", &T::damage_material)
      .Field("muteki_material", &T::muteki_material)
      .Field("buff_material", &T::buff_material)
      .Field("debuff_material", &T::debuff_material)
      .Field("poison_material", &T::poison_material)
      .Field("paralyze_material", &T::paralyze_material)
      .Field("bad_status_fade_curve", &T::bad_status_fade_curve)
      .Field("bad_status_anime_frame", &T::bad_status_anime_frame);
}

}  // namespace game
