#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

struct MstBuffDebuff;
class BattleCharObject;

// One active buff or debuff row on one fighter: counts down its duration
// and fires its periodic bullet while the fighter is active and the battle is
// CONTROLABLE. Made and recycled by BattleCharBuffDebuffFactory; draws nothing.
class BattleCharBuffDebuff : public engine::Component {
 public:
  enum class State : int { None = 0, Active = 1, End = 2 };

  // Starts the object: stores row and fighter, frameCnt 0, Active, then the
  // fighter's StartBuf (from now on it counts in the fighter's stats).
  void Init(const MstBuffDebuff* row, BattleCharObject* fighter);
  // Returns the object to the factory, removes it from its fighter's list
  // and deactivates it. Its fields keep their last values until the next Init.
  void End();

  void FixedUpdate() override;

  State state() const { return state_; }
  const MstBuffDebuff* MstBuffDebuffRow() const { return mst_buff_debuff_; }
  BattleCharObject* BattleChara() const { return battle_chara_.Get(); }

  int frameCnt = 0;  // steps counted

 private:
  const MstBuffDebuff* mst_buff_debuff_ = nullptr;
  engine::Ref<BattleCharObject> battle_chara_;
  State state_ = State::None;
};

}  // namespace game
