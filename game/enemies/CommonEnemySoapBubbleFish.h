#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The soap-bubble fish: a walker of the water tiles. It swims under the
// surface, invulnerable, surfaces to blow streams of bubbles, and leaps out
// of the water over the familiar into another water tile; it can be hit
// only while surfaced or in mid-leap. Its lottery's custom value tells
// whether it is surfaced (1) or under water (0). When its entrance ends it
// starts the battle talk of its enemy id, and the music of its wave row
// when that talk ends.
class CommonEnemySoapBubbleFish : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySoapBubbleFish>& t);
  enum class ActionState : int {
    None = 0,
    Swim1 = 1,
    Swim2 = 2,
    Swim3 = 3,
    Swim4 = 4,
    FaceOut = 5,
    Jump = 6,
    Bubble = 7,
    Wait1 = 8,
    Wait2 = 9,
    Wait3 = 10,
    FaceIn = 11,
  };
  using Loop = EnemyActionLoop<ActionState, int>;
  // Attack ids.
  static constexpr int kSplash = 107021;
  static constexpr int kBodySlam = 117020;
  static constexpr int kBubble = 107022;
  // Sounds.
  static constexpr int kSoundSplash = 1169;
  static constexpr int kSoundBubble = 1168;
  // Extra clips.
  static constexpr int kClipDive = 0;
  static constexpr int kClipSurface = 1;
  static constexpr int kClipBubbleCharge = 2;
  static constexpr int kClipBlow = 3;
  static constexpr int kClipAfterBlow = 4;
  static constexpr int kClipLeapLeft = 5;
  static constexpr int kClipLeapRight = 6;
  // The goal of a leap that found no water.
  static constexpr int kNoGoal = -99;
  static constexpr int kGoalDraws = 30;

  // ---- Designer fields (fixed steps, world units) ----
  engine::Ref<EnemyActionSelector> action_selector;
  int base_wait_duration = 40;  // Wait1 1x, Wait2 2x, Wait3 3x
  int bubble_prepare_duration = 36, bubble_duration = 250, bubble_after_duration = 160;
  int bubble_interval = 4;
  float bubble_speed = 6;
  engine::Curve jump_curve;  // height of each half of the leap over 0..1
  int jump_duration = 60;    // steps per half leap
  float jump_height = 120;
  int jump_after_wait = 60;
  int face_out_duration = 48;  // surfacing and diving

  // ---- Overrides ----
  void update() override;
  // The lottery, under water, its own entrance tween, then the walker's.
  void initializeCommonEnemy() override;
  // Counts the tiles swum.
  void OnFinishMove() override;

  // The lottery's custom value: 1 while surfaced, else 0.
  int GetActionState() const { return is_face_out_ ? 1 : 0; }
  // Maps the drawn action number; none changes nothing, an unknown number leaves None.
  void AfterLot(const MstEnemyAction* action);
  // A familiar stands within one tile on both axes.
  bool IsNearTsukaima() const;
  // The water tile a leap lands on: up to 30 draws from the familiar's column
  // to 4 (right) or from -4 to it (left), rows -5..5; (-99, -99) when none is Water.
  engine::Vec2 GetJumpGoal(bool is_right, engine::Vec2 familiar_tile);

  ActionState Action() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int SwimCount() const { return swim_count_; }
  bool IsFaceOut() const { return is_face_out_; }
  engine::Vec2 JumpStart() const { return jump_start_; }
  engine::Vec2 JumpRelay() const { return jump_relay_; }
  engine::Vec2 JumpGoal() const { return jump_goal_; }

 private:
  void updateSwim(int tiles);
  void updateFaceOut();
  void updateJump();
  void updateBubble();
  void updateWait(int multiple);
  void updateFaceIn();
  // The entrance's end: controllable, the talk, then the walker's move start.
  void OnSurfaced();
  // The battle talk of the fish's id; its end starts the row's music.
  void StartTalk();
  void PlayClip(int index);

  Loop loop_;
  engine::Vec2 jump_start_{};
  engine::Vec2 jump_relay_{};
  engine::Vec2 jump_goal_{};
  int swim_count_ = 0;
  bool is_face_out_ = false;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
