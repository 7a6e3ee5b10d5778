#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The pollen flower: a walker that alternates between walking a few tiles
// and standing still to scatter pollen bullets in star patterns. Its lottery
// draws a walk of MoveOnMove1 or MoveOnMove2 tiles or one of six attacks; an
// attack waits, walking, while the familiar stands within one tile. Without
// a familiar on the field every draw ends at once and the flower stands.
class CommonEnemyFlower : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyFlower>& t);
  enum class ActionState : int {
    None = 0,
    Move1 = 1,
    Move2 = 2,
    Pollen_8Way_4Time = 3,
    Pollen_4Way_Division = 4,
    Pollen_8Way_4x3Time = 5,
    Pollen_8Way_Snipe = 6,
    Pollen_8Way_Division_2Time = 7,
    Pollen_Curve = 8,
  };
  // The phases of every attack.
  enum class PollenAttackState : int { None = 0, Wait = 1, Shoot = 2, After = 3 };
  using Loop = EnemyActionLoop<ActionState, PollenAttackState>;
  static constexpr int kSoundCharge = 1137;
  static constexpr int kSoundVolley = 1008;
  static constexpr int kClipCharge = 0;
  static constexpr int kClipShoot = 1;
  static constexpr int kClipCurve = 2;

  // ---- Designer fields: attack ids (no default), speeds, steps ----
  engine::Ref<EnemyActionSelector> action_selector;
  int bullet_id_pollen_8way_4time = 0;
  float pollen_8way_4time_speed = 6;
  int pollen_8way_4time_wait = 60, pollen_8way_4time_interval = 6, pollen_8way_4time_length = 4;
  int pollen_8way_4time_shoot_frame = 150;
  int bullet_id_pollen_4way_division = 0;
  float pollen_4way_division_speed = 4;
  int pollen_4way_division_wait = 60, pollen_4way_division_shoot_frame = 150;
  int bullet_id_pollen_8way_4x3time = 0;
  float pollen_8way_4x3time_speed = 6;
  int pollen_8way_4x3time_wait = 120, pollen_8way_4x3time_interval = 6, pollen_8way_4x3time_length = 4;
  int pollen_8way_4x3time_wait1set = 20, pollen_8way_4x3time_shoot_frame = 150;
  int bullet_id_pollen_8way_snipe = 0;
  float pollen_8way_snipe_speed = 4;
  int pollen_8way_snipe_wait = 60, pollen_8way_snipe_shoot_frame = 150;
  int bullet_id_pollen_8way_division_2time = 0;
  float pollen_8way_division_2time_speed = 4;
  int pollen_8way_division_2time_wait = 120, pollen_8way_division_2time_shoot_frame = 210;
  int bullet_id_pollen_curve = 0;
  float pollen_curve_speed = 4;
  int pollen_curve_wait = 120, pollen_curve_attack = 240, pollen_curve_interval_frame = 6;
  int pollen_curve_shoot_frame = 210;
  int move_on_move1 = 8, move_on_move2 = 3;  // tiles of the two walks

  void update() override;
  void initializeCommonEnemy() override;
  // Counts the tile for the lottery and the walk; a walk ends once its
  // count reaches its limit (or has passed it through walks in an attack).
  void OnFinishMove() override;

  void AfterLot(const MstEnemyAction* action);
  // The target stands within one tile on both axes; no target: false.
  bool IsNearTsukaima() const;

  ActionState GetActionState() const { return loop_.state; }
  PollenAttackState GetPollenAttackState() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int MoveCount() const { return move_count_; }

 private:
  struct Attack {
    int wait;
    int shoot_frame;
    int clip;
  };
  // The charge, the wait, the pattern and the after wait of one attack.
  void updatePollen(const Attack& attack);
  void Shoot();
  void ShootTimes(int bullet, float speed, int interval, int length);
  void Shoot4x3();
  void ShootSnipe();
  void ShootCurve();
  // A volley of n bullets at start + i x step degrees.
  void Volley(int bullet, float speed, int n, float start, float step);
  void ToAfter();
  // What every drawn action does after its mapping: the count from 0 and a
  // random familiar as the target; with none on the field the action ends.
  void Aim();

  Loop loop_;
  int move_count_ = 0;
  bool warned_no_selector_ = false;
};

}  // namespace game
