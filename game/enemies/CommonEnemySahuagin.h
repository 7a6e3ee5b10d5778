#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemyThrower.h"

namespace engine {
class SceneObject;
}

namespace game {

// The sahuagin: a thrower of spears that arc to where the familiar stands
// when the spear is made. Made on a Ground tile it walks the ground for its
// whole life with its land clips (its body lifted by ground_adjust_pos);
// made in water it swims (lifted by water_adjust_pos). bullet_speed is not
// read: the spear's flight is its template's.
class CommonEnemySahuagin : public CommonEnemyThrower {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySahuagin>& t);
  static constexpr int kAttackSpear = 101061;
  static constexpr enemy_kind::DirectionClips kLandClips{9, 8, 10, 11};
  static constexpr int kClipLandFront = 8;

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> adjust_position;  // the body's offset node
  float water_adjust_pos = 16;
  float ground_adjust_pos = 0;

  // Land or water by its own tile.
  void OnCreated(const MstBattleEnemyTable& row, int create_count) override;
  // The land death clip, then the walker's death.
  void OnDead() override;
  // On land its first step shows the land front clip (the walker's start
  // shows the front clip after OnCreated).
  void initializeCommonEnemy() override;
  PassType GetPassType() const override;
  void updateAnime() override;

  bool IsLand() const { return is_land_; }

 protected:
  int MissileId() const override { return kAttackSpear; }
  enemy_kind::DirectionClips ThrowClips() const override;
  void AimMissile(BulletObject& missile, Direction dir, engine::Vec3 from) override;

 private:
  bool is_land_ = false;
  bool warned_not_spear_ = false;
};

}  // namespace game
