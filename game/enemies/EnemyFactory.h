#pragma once
#include <string_view>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace engine {
class SceneObject;
}

namespace game {

class EnemyObject;
struct MstArea;
struct MstBattleEnemyTable;

// The enemy factory of the battle scene (the World's service while it
// lives): turns a pooled enemy template into a live enemy under the enemy
// layer, initialised from a wave row, and holds the status materials that
// every fighter's model wears, the familiar's too, with the glow of a fighter
// under bad status.
class EnemyFactory : public engine::WorldService<EnemyFactory> {
 public:
  static void Describe(engine::TypeBuilder<EnemyFactory>& t);
  // The material float that carries the bad-status glow.
  static constexpr std::string_view kBadStatusGlowProperty = "_InnerGlowHQ_Size_1";

  // ---- Designer fields ----
  // The parent of every live enemy; the factory's own object when unset.
  engine::Ref<engine::SceneObject> root;
  // The status materials.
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

  // The area being played: the MstArea row of the selected area, taken when
  // the factory starts (null without a row).
  void Start() override;
  const MstArea* Area() const { return area_; }

  // Clones the template, shows the clone under the root and initialises its
  // EnemyObject from the row (create_count: enemies the row's portal made
  // before this one). Null, logged, when there is no template or the clone
  // lacks its EnemyObject (the clone is destroyed).
  EnemyObject* Create(const MstBattleEnemyTable& row, EnemyObject* source, int create_count);
  // A summoned enemy: the pooled template of mst_id with a row holding only
  // the tile, the three levels and the boss type; create count 0. Null when
  // the id has no pooled template.
  EnemyObject* Create(int mst_id, int tile_x, int tile_y, int level_vital, int level_atk, int level_def,
                      BossType boss_type);

  // The glow curve at count / bad_status_anime_frame (divided as reals); a
  // length of 0 or less reads the curve at 0.
  float GetBadStatusFade(int count) const;

 private:
  const MstArea* area_ = nullptr;
};

}  // namespace game
