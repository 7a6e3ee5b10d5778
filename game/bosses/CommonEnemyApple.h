#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/BossKit.h"
#include "game/bosses/CommonEnemyAppleSpear.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyActionLoop.h"

namespace game {

class BattleMapCustomController00010510;
class BattleTsukaimaObject;
class EnemyActionSelector;

// The moon-clock boss of the moon map. It drops in from above, laughs,
// talks, and then draws its actions by the moon quarters it has finished:
// each of its ten moon actions fills one quarter of MoonPhaseDuration steps
// while the map's mask slides through that quarter and the moon turns once,
// and raises the quarter count when the quarter is full; its eight final
// actions leave the moon alone. It warps and moves over the field, rains
// stars, throws its spears (children that brake, turn and dash), calls full
// and new moons, sprays poison, rings the familiar with orbiting spears and
// sets up warp machines whose destruction moves the familiar.
//
// A stun kills its spears and warp machines and freezes the running action
// and the moon; its death shakes, blasts the moon, brings the map's table
// backdrop back and plays its after-battle talk, while its children live
// out their own course. Without the moon map's script it leaves the battle
// on its first step (gauge closed, no kill, no drops).
//
// Designer fields keep the names of the boss's tuning table; positions are
// world units unless marked tiles, durations fixed steps, angles degrees.
class CommonEnemyApple : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyApple>& t);
  enum class ActionState : int {
    None = 0,
    Phase1A = 1,
    Phase1B = 2,
    Phase1C = 3,
    Phase1D = 4,
    Phase2A = 5,
    Phase2B = 6,
    Phase2C = 7,
    Phase2D = 8,
    Phase3A = 9,
    Phase3B = 10,
    PhaseFinal1 = 11,
    PhaseFinal2 = 12,
    PhaseFinal3 = 13,
    PhaseFinal4 = 14,
    PhaseFinal5 = 15,
    PhaseFinal6 = 16,
    PhaseFinal7 = 17,
    PhaseFinal8 = 18,
  };
  enum class AnimeType : int {
    Idle = 0,
    Laugh = 1,
    Magic = 2,
    MoveL = 3,
    MoveR = 4,
    PoisonPrepare = 5,
    PoisonLoop = 6,
    ThrowLR = 7,
    ThrowRL = 8,
    WarpX = 9,
    WarpY = 10,
    WarpBackX = 11,
    WarpBackY = 12,
    ReSpear = 13,
  };
  static constexpr int kAnimeTypes = 14;
  using Loop = EnemyActionLoop<ActionState>;

  static constexpr int kSpear = 100156;
  static constexpr int kWarpMachine = 100157;
  static constexpr int kStar = 120701;
  static constexpr int kPoison = 120304;
  static constexpr int kFullMoonGlow = 120702;
  static constexpr int kFullMoonBurst = 120703;
  static constexpr int kNewMoonShade = 120704;
  static constexpr int kNewMoonBurst = 120705;
  static constexpr int kMoonFall = 120706;
  static constexpr int kWarpEffect = 120502;
  static constexpr int kSpearTileY = -500;  // spears are made far below the field, then placed
  static constexpr int kSoundShot = 1008;
  static constexpr int kSoundMove = 1150;
  static constexpr int kSoundPoison = 1164;
  static constexpr int kSoundTeleport = 1181;
  static constexpr int kSoundLaugh = 1190;
  static constexpr int kSoundWarp = 1191;
  static constexpr int kSoundMagic = 1192;
  static constexpr int kSoundFullMoon = 1193;
  static constexpr int kSoundNewMoon = 1194;
  static constexpr int kSoundThrow = 1195;
  static constexpr int kSoundMoonBurst = 1196;
  static constexpr int kSoundReSpear = 1197;
  static constexpr int kSoundSpearRing = 1198;
  static constexpr int kFullMoonMessage1 = 1120702;
  static constexpr int kFullMoonMessage2 = 1120703;
  static constexpr int kNewMoonMessage1 = 1120704;
  static constexpr int kNewMoonMessage2 = 1120705;
  // The death's blast shakes the field this much.
  static constexpr float kDeadBlastShake = 25;
  static constexpr float kDeadMusicFade = -0.01f;

  // ---- Designer fields: the frame ----
  engine::Ref<EnemyActionSelector> action_selector;
  float MoonPos0 = -140, MoonPos1 = -50, MoonPos2 = 0, MoonPos3 = 50, MoonPos4 = 140;  // mask x
  int MoonPhaseDuration = 1800;
  // Extra-clip index of the animation controller per AnimeType, with and
  // without the spear in hand.
  std::vector<int> AnimeTableSpearON{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 24};
  std::vector<int> AnimeTableSpearOFF{11, 12, 13, 14, 15, 16, 17, 7, 8, 18, 19, 22, 23, 24};
  float FirstHigh = 1200;
  int FirstDuration = 120;
  engine::Curve FirstCurve;  // height factor of the drop, 1 down to 0
  int FirstLaughDuration = 120;
  int BeforeTalkWait = 45;
  engine::Vec2 MoonAttackPosition;  // the moon blasts and the death's blast
  int DeadSoundInterval = 45;
  float DeadShakeMax = 50;
  engine::Curve DeadShakeCurve;  // envelope over 0..1, in -1..1
  int DeadShakeDuration = 180;
  engine::Curve DeadShakeWaveCurve;  // one wave over 0..1, in -1..1
  int DeadShakeWaveDuration = 18;
  int DeadWait = 180;

  // ---- Designer fields: the moon actions ----
  engine::Vec2 Phase1A_OutPos, Phase1A_BackPos;
  int Phase1A_FirstMoveDuration = 120;
  engine::Curve Phase1A_FirstMoveCurve;
  int Phase1A_FirstMoveWait = 120;
  int Phase1A_MoveDuration = 60, Phase1A_MoveInterval = 20;
  engine::Curve Phase1A_MoveCurve;
  std::vector<engine::Vec2> Phase1A_MovePosStart, Phase1A_MovePosEnd;
  int Phase1A_FinalMoveDuration = 150;
  engine::Curve Phase1A_FinalMoveCurve;
  int Phase1A_BulletInterval = 3;
  float StarBulletRotate = 2;
  float Phase1A_BulletFirstSpeed = 0.125f, Phase1A_BulletMultipleSpeed = 1.0175f;
  int WarpLength = 6, WarpLoopNum = 4, WarpLoopWait = 120, WarpInterval = 40, WarpDuration = 12, WarpWait = 4;
  int Phase1B_StarInterval = 5, Phase1B_StarStart = 150, Phase1B_StarEnd = 1200;
  float Phase1B_StarY = 700, Phase1B_StarXMin = -250, Phase1B_StarXMax = 250;
  float Phase1B_StarDegreeMin = 200, Phase1B_StarDegreeMax = 245, Phase1B_StarSpeed = 3;
  engine::Vec2 Phase1B_BackPos;
  int FullMoonDuration = 600, FullMoonBulletFrame = 420;
  int MoveLength = 6, MoveLoopNum = 4, MoveLoopWait = 120, MoveDuration = 40, MoveWait = 5;
  engine::Vec2 Phase1C_BackPos;
  int ThrowDuration = 152, ThrowFrame1 = 16, ThrowFrame2 = 92, ReSpearDuration = 30;
  engine::Vec2 SpearPosition;  // the spear's start beside the boss
  float ThrowNormalDegree = 45, ThrowNormalSpeed = 3;
  int ThrowNormalWait = 60, ThrowFunnelWait = 15;
  float ThrowFunnelDegree = 20;
  int ThrowFunnelNum = 3;
  float ThrowFunnelChangeDegree = 15;
  int ThrowFunnelDuration = 56, ThrowFunnelFrame1 = 16, ThrowFunnelFrame2 = 44;
  float Funnel2Distance = 100, Phase1D_BulletDistance = 50, Phase1D_BulletDegreeVal = 6;
  int PoisonGasFrame = 30, PoisonGasInterval = 10, PoisonGasDuration = 150, PoisonGasWait = 30;
  float PoisonGasFirstSpeed = 0.25f, PoisonGasMultipleSpeed = 1.04f;
  std::vector<engine::Vec2> Phase2D_BulletPositions;
  int Phase2D_BulletInterval = 4, Phase2D_BulletLength = 12, Phase2D_BulletAfterWait = 90;
  float Phase2D_BulletSpeed = 0.2f, Phase2D_MultipleSpeed = 1.02f;

  // ---- Designer fields: the final actions ----
  int Final1BeforeWait = 120;
  std::vector<float> Final1SpearDistances, Final1SpearRotates;
  std::vector<int> Final1SpearLengths;
  int Final1SpearAppearFrame = 90, Final1AfterWait = 900, Final2BeforeWait = 30, Final2AfterWait = 140;
  engine::Curve Final2BulletWaveCurve;
  int Final2BulletWaveCurveDuration = 16;
  float Final2BulletDegreeWide = 4;
  int Final2BulletWaveInterval = 2;
  float Final2BulletSpeed = 8, Final2Distance = 40;
  engine::Curve Final2BulletDirectionCurve;
  float Final2BulletDirectionWide = 70;
  int Final2NormalBulletInterval = 10, Final2NormalBulletLength = 8;
  float Final2NormalBulletDegree = 0.25f;
  int Final2Duration = 1200;
  std::vector<engine::Vec2> Final2WarpPositions;  // tiles
  int PhaseFinal7Duration = 240;

  // ---- Hooks ----
  void update() override;
  void updateDead() override;
  // Kills the spears and warp machines, then the base stun; the action and
  // the moon stand still until the stun ends.
  void OnStun() override;
  void initializeCommonEnemy() override;

  // The lottery's custom value: the moon quarters finished.
  int GetApplePhase() const { return apple_phase_; }
  void AfterLot(const MstEnemyAction* action);
  // Plays the clip of the animation table held now (with or without the spear).
  void PlayAnime(AnimeType type);
  void ProgressPhase() { loop_.ProgressPhase(); }
  // No action, and the moon quarter starts again from 0.
  void ResetPhase() {
    loop_.ResetPhase();
    moon_cnt_ = 0;
  }
  // Closes the open portals and kills the spears and the warp machines.
  void DestroyChild();
  void ProgressDeadPhase() {
    ++dead_phase_;
    dead_cnt_ = 0;
  }
  // A point to move or warp to: up to 31 draws of tiles −5..4 on the moved
  // axes (the other keeps its value), rejecting one within a tile of a
  // familiar and one that keeps a moved axis; (0, 0) after 31 rejections.
  engine::Vec3 GetRandomMovePosition(bool isMoveX, bool isMoveY);

  // ---- State (read by tests) ----
  ActionState GetActionState() const { return loop_.state; }
  int ActionPhase() const { return loop_.phase; }
  int ActionCnt() const { return loop_.cnt; }
  int MoonCnt() const { return moon_cnt_; }
  bool IsHaveSpear() const { return is_have_spear_; }
  int DeadPhase() const { return dead_phase_; }
  int DeadCnt() const { return dead_cnt_; }
  engine::Vec3 MoveDestPos() const { return move_dest_pos_; }
  BattleTsukaimaObject* ActionTarget() const;
  // The clip index PlayAnime last played, -1 for none.
  int LastAnimeIndex() const { return last_anime_index_; }

 private:
  // What a phase's step came to: go on (the count rises), the phase is over
  // (the next one starts), or the action ended or was aborted.
  enum class Step { Go, Next, Stop };
  enum class Shots { None, StarRain, MirroredStarRain, Spiral, Rings };
  enum class Moon { Full, New };
  struct Quarter {
    float from;
    float to;
  };
  struct SpearThrow {
    float degree = 0;
    CommonEnemyAppleSpear::ActionMode mode = CommonEnemyAppleSpear::ActionMode::Normal;
    int wait = 0;
    float dest_offset = 0;  // Funnel2: the destination beside the familiar, ± this
  };

  void updateAppear();
  // The moon action's step tail: the phase ends, or the count and (unless
  // the phase holds it) the moon clock advance and the moon is drawn.
  void MoonTail(Step step, Quarter q, bool moon_runs);
  void FinalTail(Step step);
  void DrawMoon(Quarter q);
  Quarter QuarterOf(ActionState s) const;

  void updatePhase1A();
  void updateWarpAction(Shots shots);                      // Phase1B, 1D, 2D, 3B and their tails
  void updatePhaseThrowAction(Moon moon, int throw_kind);  // Phase1C, 2A, 2C, 3A
  void updatePhase2B();
  void updatePhase3B();
  void updatePhaseFinal1();
  void updatePhaseFinal2();
  void updatePhaseFinalWarp(Shots shots);  // Final3 to 6
  void updatePhaseFinal7();
  void updatePhaseFinal8();

  Step MoonWait();
  Step WarpLoop(Shots shots);
  void StarRain(bool mirrored);
  Step WarpBack();
  Step MoonBlast(Moon moon);
  Step ThrowNormal(CommonEnemyAppleSpear::ActionMode mode);
  Step ThrowFunnel1();
  Step RandomMoves();
  Step MoveBack();
  void MoveStep(int k);
  Step ReSpear();
  Step PoisonGas();
  Step Laugh(int duration);

  bool TakeTarget();  // a random familiar; false when none
  void Star(float px, float py, float degree, float speed, float multiple = 0);
  void Effect(float px, float py);
  void ThrowSpear(const SpearThrow& spear);
  // Puts the familiar on a tile (its ground node too).
  void WarpFamiliar(BattleTsukaimaObject* familiar, int tile_x, int tile_y);
  void ReturnFamiliar(BattleTsukaimaObject* familiar);
  // The death callback of a warp machine: effects and the familiar moved
  // onto the machine's tile.
  void Teleport(int dead_x, int dead_y);
  float Curve(const engine::Curve& curve, const char* name, float t);
  void SetPos(float px, float py);
  int StarRunSegments();
  int SpearRings();

  Loop loop_;
  int dead_cnt_ = 0;
  int dead_phase_ = 0;
  bool is_have_spear_ = true;
  int apple_phase_ = 0;
  int moon_cnt_ = 0;
  engine::Vec3 move_start_pos_{};
  engine::Vec3 move_dest_pos_{};
  engine::Ref<BattleMapCustomController00010510> battle_map_custom_;
  int last_anime_index_ = -1;
  bool warned_no_selector_ = false;
  bool warned_no_curve_ = false;
  bool warned_table_ = false;
};

}  // namespace game
