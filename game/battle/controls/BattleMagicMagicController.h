#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

struct MstTsukaimaMagic;
class BattlePlayerController;
class BattleTsukaimaObject;

// A stand-in for the magic control: it holds the magic's state, which the
// shield reads (the shield is unavailable while the magic is Active), and
// takes the calls the player controller and the familiar's recoveries make.
// The cut-in, the timeline and the cool-time display come with the full
// magic control.
class BattleMagicMagicController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicMagicController>& t);
  enum class State : int { None = 0, Standby = 1, Active = 2, CoolTimeWait = 3 };

  // The magic row of the player's magicID (logged when missing) and the
  // player's familiar; state Standby.
  void Initialize(BattlePlayerController& player);
  State state() const { return state_; }
  bool IsActive() const { return state_ == State::Active; }
  const MstTsukaimaMagic* MstMagic() const { return mst_magic_; }

  // Standby -> Active (the stand-in has no cut-in or timeline).
  void Begin();
  // Active -> CoolTimeWait.
  void FinishMagic();
  // In CoolTimeWait the cool time ends: the stand-in returns to Standby.
  void ForceEndCoolTime();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool IsPaused() const { return paused_; }

 private:
  const MstTsukaimaMagic* mst_magic_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  State state_ = State::None;
  bool paused_ = false;
};

}  // namespace game
