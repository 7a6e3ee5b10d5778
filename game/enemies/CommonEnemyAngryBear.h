#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The angry bear: a walker that turns angry at one stun and calm at the
// next. Angry it walks at twice its speed with its own walk clips and raises
// dust (its run effect) while it can move.
class CommonEnemyAngryBear : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyAngryBear>& t);
  // Angry walk clips by direction.
  static constexpr int kClipUp = 2, kClipDown = 3, kClipLeft = 0, kClipRight = 1;

  // ---- Designer fields ----
  engine::Ref<engine::ParticleSystem> run_effect;  // the dust while angry

  void OnStun() override;
  void initializeCommonEnemy() override;
  float GetSpeed() const override;
  void updateAnime() override;
  // The walker's sorting, then the dust on exactly while angry, not stunned
  // and not paralysed.
  void UpdatePerFrame() override;

  bool IsAngry() const { return is_angry_; }

 private:
  bool is_angry_ = false;
  bool warned_no_effect_ = false;
};

}  // namespace game
