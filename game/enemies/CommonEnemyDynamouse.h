#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The dynamite mouse: a fire-element hit lights its fuse. Lit, it hunts the
// familiar at three times its speed for fire_frame steps, stands stop_frame
// steps and blows itself up: the blast, one death with its kill and drops.
// A lit mouse never lunges.
class CommonEnemyDynamouse : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyDynamouse>& t);
  enum class FireState : int { None = 0, Fire = 1, Stop = 2, Bomb = 3 };
  static constexpr int kAttackBlast = 104021;
  static constexpr int kSoundFuse = 1117;
  static constexpr int kSoundBlast = 1118;

  // ---- Designer fields: fixed steps ----
  int fire_frame = 180;  // hunting with the fuse lit
  int stop_frame = 60;   // standing before the blast

  // Lights the fuse for a bullet of the Fire element; then the walker's reaction.
  void OnDamage(BulletObject* bullet) override;
  void initializeCommonEnemy() override;
  void updateMove() override;
  void DoAttack() override;
  float GetSpeed() const override;
  void updateAnime() override;

  FireState GetFireState() const { return fire_state_; }
  int FireCnt() const { return fire_cnt_; }

 private:
  FireState fire_state_ = FireState::None;
  int fire_cnt_ = 0;
};

}  // namespace game
