#pragma once
#include <span>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/CommonEnemyDianaCrystal.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace engine {
class SceneObject;
}

namespace game {

class EnemyActionSelector;
struct MstEnemyAction;

// The first form of the final boss, on the walking base but never walking
// the grid by itself. It fades in and talks, then draws from its lottery:
// send up a crystal (one of three ring patterns) and hover until the
// crystal is gone; walk down one tile at a time and warp to one of three
// points; warp at once; or fade out and open portals of ordinary enemies
// (at most summon_max times in a battle). Each time its HP first falls
// below 80, 60, 40 and 20 % it stuns itself, one threshold per
// controllable step; a stun closes its portals and kills its summons and
// its crystal, and the running action resumes afterwards. Dying, it fades
// out, plays its after-battle talk and, diana_ii_wait steps later, opens
// the portal of its second form at the field's centre.
class CommonEnemyDianaI : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyDianaI>& t);
  enum class ActionState : int {
    None = 0,
    CrystalA = 1,
    CrystalB = 2,
    CrystalC = 3,
    MoveWarpL = 4,
    MoveWarpC = 5,
    MoveWarpR = 6,
    WarpL = 7,
    WarpC = 8,
    WarpR = 9,
    Summon_KarasuAndKakashi = 10,
    Summon_GobWizardAndOrc = 11,
  };
  using Loop = EnemyActionLoop<ActionState>;

  static constexpr int kCrystal = 100155;
  static constexpr int kSecondForm = 100152;
  // The enemies its stun and death clear, in this order (after the portals).
  static constexpr int kChildren[] = {2020, 3010, 1020, 1090, kCrystal};
  static constexpr int kWarpFlash = 120502;
  static constexpr int kWarpShot = 120501;
  static constexpr int kSoundWarp = 1181;
  static constexpr int kSoundShot = 1008;
  static constexpr int kSoundWalk = 1182;
  static constexpr int kSoundCrystal = 1183;
  static constexpr int kDeathMusic = 11;
  static constexpr int kSecondFormDelay = 360;
  // The extra clips.
  static constexpr int kClipWalk = 0;
  static constexpr int kClipCast = 1;
  static constexpr int kClipFly = 2;
  // HP shares below which it stuns itself, in order.
  static constexpr float kLotPhaseRatios[] = {0.8f, 0.6f, 0.4f, 0.2f};

  // ---- Designer fields (tiles, steps, world units, seconds where said) ----
  engine::Ref<EnemyActionSelector> action_selector;
  engine::Vec2 warp_pos_l, warp_pos_c, warp_pos_r;  // tiles
  // The two summons: per entry the enemy id, the tile, how many and the
  // seconds between them. Lists of unequal lengths open the shortest's.
  std::vector<int> summon_a_monster_ids;
  std::vector<engine::Vec2> summon_a_positions;
  std::vector<int> summon_a_length;
  std::vector<float> summon_a_interval;
  std::vector<int> summon_b_monster_ids;
  std::vector<engine::Vec2> summon_b_positions;
  std::vector<int> summon_b_length;
  std::vector<float> summon_b_interval;
  engine::Ref<engine::SceneObject> bullet_pos;  // muzzle offset from the damage point
  engine::Curve fade_curve;                     // opacity over 0..1; fade-outs read 1 - curve
  int fade_duration = 60;
  int appear_wait = 90;
  int fly_duration = 40;  // the rise and the descent
  float fly_max_high = 100;
  engine::Curve fly_curve;
  int fuwa_duration = 60;
  float fuwa_y = 8;
  engine::Curve fuwa_curve;  // read beyond 1: its template repeats it
  int crystal_after_wait = 60;
  int move_destination_tile_y = -4;  // the walk down stops on this row (or below)
  int move_wait = 45;
  int warp_to_warp_wait = 150;
  int warp_wait = 90;
  float warp_bullet_speed = 4;
  int warp_bullet_length = 8;
  int warp_only_wait = 30;
  int summon_before_wait = 60;
  int summon_wait = 480;
  int summon_max = 10;
  int diana_ii_wait = 150;
  int diana_ii_bgm = 17;

  // ---- Overrides ----
  void OnDead() override;
  void update() override;
  void updateDead() override;
  void OnStun() override;
  void initializeCommonEnemy() override;

  // Maps a drawn action number; none, or an unlisted one, leaves no action.
  void AfterLot(const MstEnemyAction* action);
  void ResetPhase() { loop_.ResetPhase(); }
  void ProgressPhase() { loop_.ProgressPhase(); }
  // Closes every portal and kills its summons and its crystal.
  void DestroyChild();

  ActionState GetActionState() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int LotPhase() const { return lot_phase_; }
  int SummonCount() const { return summon_count_; }
  float Moved() const { return moved_; }
  int DeadPhase() const { return dead_phase_; }
  int DeadCnt() const { return dead_cnt_; }
  int AppearPhase() const { return appear_phase_; }
  // The crystal of the running crystal action; null before it arrives and once it is gone.
  CommonEnemyDianaCrystal* Crystal() const { return crystal_.Get(); }
  // A crystal that is gone, or was never made, counts as ended.
  bool CrystalEnded() const;

 private:
  struct SummonLists {
    std::span<const int> ids;
    std::span<const engine::Vec2> positions;
    std::span<const int> lengths;
    std::span<const float> intervals;
  };
  void updateAppear();
  void updateCrystal(int pattern);
  void updateMoveWarp(const engine::Vec2& point);
  void updateWarp(const engine::Vec2& point);
  void updateSummonEnemy(const SummonLists& lists);
  void updateLotPhase();
  void WarpBullet();
  // The fade out to a warp point and the fade in; true on the step that ends the phase.
  bool FadeOutTo(const engine::Vec2& point);
  bool FadeIn();
  bool Wait(int n) { return loop_.Wait(n); }
  void SetAlpha(float a);
  void SetShadowAlpha(float a);
  float Fade(int count);
  float Curve(const engine::Curve& curve, const char* name, int count, int steps);
  void Clip(int index);
  void Front();
  void ProgressDeadPhase() {
    ++dead_phase_;
    dead_cnt_ = 0;
  }

  Loop loop_;
  float moved_ = 0;
  int summon_count_ = 0;
  int lot_phase_ = 0;
  int dead_cnt_ = 0;
  int dead_phase_ = 0;
  engine::Ref<CommonEnemyDianaCrystal> crystal_;
  int appear_phase_ = 0;
  int appear_cnt_ = 0;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_lists_ = false;
  bool warned_still_ = false;
};

}  // namespace game
