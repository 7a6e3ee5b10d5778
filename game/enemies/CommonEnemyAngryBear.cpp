/*
 * Adds a mood to the walking enemy: a single flag, flipped by each stun, selects the speed, the
 * walk clips and the run effect. The walker's state machine stays as it is and picks up the mood
 * through the overridden hooks.
 */
#include "game/enemies/CommonEnemyAngryBear.h"

#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyAngryBear::OnStun() {
  is_angry_ = !is_angry_;
  // Swaps the clips at once; otherwise the old ones would run until the next tile step.
  updateAnime();
}

void CommonEnemyAngryBear::initializeCommonEnemy() {
  is_angry_ = false;
  CommonEnemy::initializeCommonEnemy();
}

float CommonEnemyAngryBear::GetSpeed() const {
  const float v = CommonEnemy::GetSpeed();
  // Doubles the finished speed, crowding included: 4 halved to 2 becomes 4 again.
  return is_angry_ ? v * 2.0f : v;
}

void CommonEnemyAngryBear::updateAnime() {
  if (!is_angry_) {
    CommonEnemy::updateAnime();
    return;
  }
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, {kClipUp, kClipDown, kClipLeft, kClipRight},
                                false);
}

void CommonEnemyAngryBear::UpdatePerFrame() {
  CommonEnemy::UpdatePerFrame();
  // Evaluated each frame, so the effect follows stun and paralysis without those having to switch
  // it.
  enemy_kind::SetRunEffect(*this, run_effect.Get(),
                           is_angry_ && state != EnemyObjectState::STUN && !isParalyze, warned_no_effect_);
}

void CommonEnemyAngryBear::Describe(engine::TypeBuilder<CommonEnemyAngryBear>& t) {
  t.Base<CommonEnemy>().Field("run_effect", &CommonEnemyAngryBear::run_effect);
}

}  // namespace game
