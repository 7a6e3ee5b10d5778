#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

struct MstBasicMagic;
class BattlePlayerController;
class BattleTsukaimaObject;
class BattleShieldView;
class BattleShieldButton;
class BattleMagicMagicController;
class BulletObject;

// The shield: while the shield button is held the familiar carries a shield
// bullet, and blocked hits cost SP instead of HP. A break (SP spent, or an
// attack that breaks shields) puts it into a recovery whose length is the
// shield's recovery time cut by the summoner level and the familiar's
// buffs; during it SP climbs linearly to a share of SPMax that shrinks with
// every further break (shield_break_recovery_table), and the shield cannot
// be raised.
class BattleMagicShieldController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicShieldController>& t);
  enum class State : int { None = 0, Standby = 1, Active = 2, Break = 3, BrokenWait = 4 };
  static constexpr int kSoundShieldLoop = 1033;
  static constexpr int kSoundReady = 1010;
  static constexpr int kSoundBreak = 1060;

  // ---- Designer fields ----
  engine::Ref<BattleShieldView> battle_shield_view;
  engine::Ref<BattleMagicMagicController> magic_controller;
  engine::Ref<BattleShieldButton> shield_button;
  // Share of SPMax restored after the n-th break (entry n, the last entry
  // for every later break; entry 0 is used by no break). Empty: all of SPMax.
  std::vector<float> shield_break_recovery_table;

  // The shield row of the player's shieldID (a missing row leaves the
  // shield inert, logged) and the current player's familiar; hands itself to
  // the button; a clear view; Standby, recovering to the full SPMax.
  void Initialize(BattlePlayerController& player);
  // The button's press: Begin when Standby and the magic is not Active.
  void OnActiveShield();
  // Cancel when Active.
  void OnDisactiveShield();
  void Begin();
  void Cancel();
  // Runs whatever the state, also with no shield raised.
  void ShieldBreak();
  // A continue: no breaks counted, recovery target the full SPMax.
  void RecoverContinue();
  void Continue() { broken_count_ = 0; }
  // In BrokenWait the recovery ends at the next step.
  void ForceRecoveryShieldBreak();

  State state() const { return state_; }
  int BrokenCount() const { return broken_count_; }
  int RecoveryFrame() const { return recovery_frame_; }
  int RecoveryMaxSP() const { return recovery_max_sp_; }
  int ShieldBreakFrameCnt() const { return shield_break_frame_cnt_; }
  BulletObject* ShieldBullet() const;
  const MstBasicMagic* MstMagic() const { return mst_magic_; }

  void FixedUpdate() override;

 private:
  bool MagicActive() const;
  void EndShieldBullet();

  const MstBasicMagic* mst_magic_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  engine::Ref<BulletObject> shield_bullet_;
  State state_ = State::None;
  int shield_break_frame_cnt_ = 0;
  int broken_count_ = 0;
  int recovery_frame_ = 0;
  int recovery_max_sp_ = 0;
};

}  // namespace game
