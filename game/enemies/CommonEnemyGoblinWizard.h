#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The goblin wizard: a walker whose lottery picks a walk of a few tiles, a
// warp to a free Ground tile drawn around it (invulnerable and unseen on
// the way), a fan of shots that stop and then fly at the familiars, or an
// aura that strengthens the enemies around it.
class CommonEnemyGoblinWizard : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGoblinWizard>& t);
  enum class ActionState : int { None = 0, MoveFirst = 1, Move = 2, Warp = 3, MagicAttack = 4, Buff = 5 };
  enum class WarpState : int { None = 0, Vanish = 1, Wait = 2, Appear = 3 };
  enum class MagicAttackState : int { None = 0, AttackStart = 1, Wait = 2 };
  enum class MagicBuffState : int { None = 0, BuffStart = 1, Wait = 2 };
  using Loop = EnemyActionLoop<ActionState, int>;
  // Attack ids.
  static constexpr int kBuffAura = 101091;
  static constexpr int kMagicShot = 101092;
  // Sounds.
  static constexpr int kSoundWarp = 1131;
  static constexpr int kSoundBuff = 1130;
  // The two popup lines of the aura.
  static constexpr int kMessageBuff = 1101090;
  static constexpr int kMessageBuffEffect = 1101091;
  // Extra clips.
  static constexpr int kClipCast = 0;
  static constexpr int kClipVanish = 1;
  static constexpr int kClipUnseen = 2;
  static constexpr int kClipReappear = 3;

  // ---- Designer fields (tiles, fixed steps, degrees, world units per step) ----
  engine::Ref<EnemyActionSelector> action_selector;
  int movable_min_distance = 2, movable_max_distance = 7;
  int move_on_move_first = 7, move_on_move = 4;  // tiles of the two walks
  int warp_vanish_frame = 18;                    // vanishing and reappearing
  int warp_wait_frame = 300;                     // unseen
  int magic_buff_frame = 120;                    // the wait after a spell
  int magic_bullet_num = 5;
  float magic_bullet_angle_interval = 12;
  float magic_bullet_first_speed = 7;

  // ---- Overrides ----
  void update() override;
  void initializeCommonEnemy() override;
  void OnFinishMove() override;

  // Maps the drawn action number (the count to 0); none changes nothing.
  void AfterLot(const MstEnemyAction* action);

  ActionState Action() const { return loop_.state; }
  WarpState GetWarpState() const { return warp_state_; }
  MagicAttackState GetMagicAttackState() const { return magic_attack_state_; }
  MagicBuffState GetMagicBuffState() const { return magic_buff_state_; }
  int ActionCnt() const { return loop_.cnt; }
  int MoveCount() const { return move_count_; }
  engine::Vec3 TargetPos() const { return target_pos_; }

 private:
  void updateActionWarp();
  void updateActionMagicAttack();
  void updateActionBuff();
  // The wait after a spell; true on the step it ends.
  bool SpellWait();
  void ShowAboveGround(bool shown);
  void PlayClip(int index);

  Loop loop_;
  WarpState warp_state_ = WarpState::None;
  MagicAttackState magic_attack_state_ = MagicAttackState::None;
  MagicBuffState magic_buff_state_ = MagicBuffState::None;
  engine::Vec3 target_pos_{};
  int move_count_ = 0;
  int max_distance_ = 7;
  bool warned_no_selector_ = false;
};

}  // namespace game
