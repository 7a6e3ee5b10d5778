#pragma once
#include <string_view>

#include "engine/core/Curve.h"
#include "engine/core/WorldService.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The enemy factory of the battle scene (the World's service while it
// lives). It holds the status materials that every fighter's model wears,
// the familiar's too, and the glow of a fighter under bad status. A partly
// built class: it does not create enemies yet (the enemy base and its pools
// come later); only the materials and the glow are here.
class EnemyFactory : public engine::WorldService<EnemyFactory> {
 public:
  static void Describe(engine::TypeBuilder<EnemyFactory>& t);
  // The material float that carries the bad-status glow.
  static constexpr std::string_view kBadStatusGlowProperty = "_InnerGlowHQ_Size_1";

  // ---- Designer fields: the status materials ----
  engine::Material default_material;
  engine::Material damage_material;
  engine::Material muteki_material;  // invincible
  engine::Material buff_material;
  engine::Material debuff_material;
  engine::Material poison_material;
  engine::Material paralyze_material;
  // The bad-status glow over 0..1 of one pass, and the pass's length in
  // fixed steps.
  engine::Curve bad_status_fade_curve;
  int bad_status_anime_frame = 60;

  // The glow curve at count / bad_status_anime_frame (divided as reals); a
  // length of 0 or less reads the curve at 0.
  float GetBadStatusFade(int count) const;
};

}  // namespace game
