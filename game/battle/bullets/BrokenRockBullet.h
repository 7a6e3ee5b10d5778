#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace engine {
class SceneObject;
}

namespace game {

// A rock splinter: each life draws its jump height, speed, spin (and its
// side), heading, jump length and one of its picture variants, then flies
// off hopping once along jump_curve.
class BrokenRockBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<BrokenRockBullet>& t);

  // ---- Designer fields ----
  std::vector<engine::Ref<engine::SceneObject>> sprites;  // picture variants, one shown per life
  float min_high = 8;                                     // world units of the jump's top
  float max_high = 50;
  float min_speed = 2;  // world units per step
  float max_speed = 7;
  float min_add_rot = 0.25f;  // degrees of picture turn per step (negated on side 1)
  float max_add_rot = 3;
  int min_jump_frame = 30;  // steps of the jump, drawn from [min, max)
  int max_jump_frame = 120;
  engine::Curve jump_curve;  // height over 0..1 of the jump, times the drawn top

  // The draws, then the common start.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;

  float JumpHigh() const { return high_; }
  int JumpFrame() const { return jump_frame_; }
  int SpriteIndex() const { return sprite_index_; }

 private:
  float high_ = 0;
  int jump_frame_ = 0;
  int sprite_index_ = -1;
};

}  // namespace game
