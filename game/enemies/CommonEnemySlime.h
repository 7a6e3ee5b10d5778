#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The splitting slime: after move_to_division tiles (one more for each
// split it has made) it swells, splits and asks for a copy of itself on its
// tile, at most division_max times counted down its family: a child carries
// on its parent's split count, so one slime becomes at most four with the
// defaults.
class CommonEnemySlime : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySlime>& t);
  enum class DivisionState : int { None = 0, Prepare = 1, Division = 2 };
  static constexpr int kSoundSwell = 1124;
  static constexpr int kSoundSplit = 1125;
  static constexpr int kClipSwell = 0, kClipSplit = 1;

  // ---- Designer fields ----
  int move_to_division = 3;  // tiles before the first split
  int wait_division1 = 80;   // swelling steps
  int wait_division2 = 60;   // splitting steps
  int division_max = 2;

  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  void updateMove() override;

  void StartDivision();
  void DoDivision();
  // Ends the split and requests the child, made at the end of the frame.
  void EndDivision();
  // A child made by a split: it keeps that split count through its start.
  void SetDivisionNum(int num);

  DivisionState GetDivisionState() const { return division_state_; }
  int DivisionCnt() const { return division_cnt_; }
  int MoveCount() const { return move_count_; }
  int DivisionNum() const { return division_num_; }

 private:
  DivisionState division_state_ = DivisionState::None;
  int division_cnt_ = 0;
  int move_count_ = 0;
  int division_num_ = 0;
  bool is_division_child_ = false;
};

}  // namespace game
