#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleMagicCircleFactory.h"

namespace game {

// One spawn portal: the circle through which the enemies of one wave row
// enter the field. It opens at a tile, waits its delay, creates the row's
// create_length enemies one every interval seconds through the enemy
// factory, then closes: 1 s later its scale node shrinks to nothing over
// 0.5 s and it goes back, hidden, to its factory's recycle list. It counts
// fixed steps only while the battle is CONTROLABLE.
class BattleMagicCircle : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicCircle>& t);
  enum class State : int { None = 0, Active = 1, End = 2 };
  static constexpr int kSoundPortal = 1035;  // on opening and on closing
  // Seconds of scaled time.
  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kCloseWaitSeconds = 1.0f;
  static constexpr float kCloseSeconds = 0.5f;

  // ---- Designer fields ----
  // The look ("type" names the component in a template, so the field is
  // circle_type).
  BattleMagicCircleFactory::CircleType circle_type = BattleMagicCircleFactory::CircleType::Normal;
  engine::Ref<engine::SceneObject>
      scale_root;  // scaled for opening and closing (the portal itself when empty)

  // Opens the portal at (x, y), battle units, for the row: shown, Active,
  // first enemy after delay counted steps, sound 1035, the scale node grows
  // from zero to 1 over 0.5 s. Joining the factory's ActiveList is the
  // factory's part.
  void Init(float x, float y, BattleMagicCircleFactory::CircleType type, const MstBattleEnemyTable& row,
            int delay);
  // One counted step: a forced end closes the portal; otherwise the enemy
  // due at this step is created; the step count then rises while enemies
  // remain, and the portal closes in the step of its last enemy. A portal
  // counts each fixed step once, whoever calls it.
  void FixedUpdate() override;
  // Whether an enemy is due at this step: at delay, delay + n, delay + 2n ...
  // with n = int(interval × 60). Once every enemy has come it marks the
  // portal ended, closes it and answers false.
  bool GetIsCreateTiming();
  // Starts closing (only from Active; otherwise nothing): sound 1035, then
  // the close of 1.5 s, after which the portal is recycled with state None.
  void End();
  // Close at the next counted step.
  void SetForceEnd() { force_end_ = true; }

  State state() const { return state_; }
  int DelayFrame() const { return delay_frame_; }
  int CreateCount() const { return create_count_; }
  bool IsEnd() const { return is_end_; }
  const MstBattleEnemyTable& Table() const { return table_; }
  int FrameCount() const { return frame_count_; }
  bool ForceEnd() const { return force_end_; }
  // Counted steps between two enemies: int(interval × 60); 1 in place of 0
  // for a row of several enemies, whose portal would otherwise never close.
  int IntervalSteps() const { return interval_steps_; }

 private:
  engine::SceneObject* ScaleNode();
  void CreateEnemy();
  void FinishClose();

  State state_ = State::None;
  int delay_frame_ = 0;
  int create_count_ = 0;
  bool is_end_ = false;
  MstBattleEnemyTable table_;
  int frame_count_ = 0;
  bool force_end_ = false;
  int interval_steps_ = 0;
  std::int64_t counted_step_ = -1;  // the fixed step last counted
};

}  // namespace game
