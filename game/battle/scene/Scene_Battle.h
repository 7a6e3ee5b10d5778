#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleClock.h"
#include "game/data/BattleState.h"
#include "game/data/MstTypes.h"
#include "game/frame/AppScene.h"

namespace engine {
class Camera;
}

namespace game {

struct MstArea;
struct MstBattleTalkGroup;
struct MstTsukaimaMagic;
class BattlePlayerController;
class BattleTsukaimaObject;
class PauseDialog;
class BattleAreaInfoView;
class BattleShakeController;
class ShieldBreakController;
class BattleGauge;

// The controller of the battle scene and the hub of every battle: it loads the
// battle, opens the screen, shows the start banner, runs the battle state
// machine with the battle clock, decides the time-up and the clear, plays the
// defeat and victory sequences, hands over to the result and finally chooses
// the next scene. Its loading sequence is BattleLoader, its clock
// BattleClock, its defeat and victory BattleFinish. The World's service while
// it lives (Scene_Battle::Instance(world)); its state and time scale are
// published as the World's BattleState, which every actor reads, and put
// back to the default when it ends.
class Scene_Battle : public engine::WorldService<Scene_Battle, AppScene> {
 public:
  static void Describe(engine::TypeBuilder<Scene_Battle>& t);
  using STATE = BattleState::STATE;
  enum class CameraState : int { Normal = 0, Magic = 1, Dead = 2 };
  using OnBattleTalkFinish = std::function<void()>;

  // Area whose victory leads to the ending relay, and the ending battle's area.
  static constexpr int kEndingRelayArea = 10510;
  static constexpr int kEndingArea = 2001;
  static constexpr int kContinueItemId = 1003;

  // ---- Queries used throughout the battle ----
  // Instance(world): the battle scene, or null outside a battle.
  static bool IsActive(engine::World& world) { return Instance(world) != nullptr; }
  // The World's BattleState is CONTROLABLE: the gate of every actor's fixed
  // step (false outside a battle).
  static bool IsControlable(engine::World& world);

  STATE State() const;
  BattlePlayerController* GetCurrentPlayer() const;
  BattlePlayerController* GetPlayerFromTsukaima(const BattleTsukaimaObject* tsukaima) const;
  const game::MstArea* MstArea() const { return mst_area_; }
  int ContinueCount() const { return continue_count_; }
  BattleResultController::Mode ResultMode() const { return result_mode_; }
  // The battle clock: fixed steps counted in CONTROLABLE since the start or
  // the last continue.
  int ControllableCnt() const { return clock_.ControllableCnt(); }
  // Every wave row has appeared, no portal is open and no enemy is registered.
  bool IsCountStop() const;
  bool IsClear() const;
  bool IsAbleToTimeup() const;
  // The wave number shown by the info view.
  int GetWave() const;
  // The three goals of the result (all false unless mode is Win).
  bool GetRankBattleSuccess(BattleResultController::Mode mode) const;
  bool GetRankDamageSuccess(BattleResultController::Mode mode) const;
  bool GetRankTimeSuccess(BattleResultController::Mode mode) const;

  // ---- Transitions requested by other parts ----
  // The familiar died or the time-up banner ended.
  void OnGameOver();
  void DoContinue();
  void DoRetire();
  void OnButtonPause();
  void OnBackFromPause();
  void OnRetire();
  void OnFinishResult();
  void Timeup();
  void updateCamera(CameraState state);

  // ---- Services for enemies, bosses, the familiar and the controls ----
  void Shake(float magnitude, int duration, bool horizontal, bool vertical);
  void PlayBossCaution(bool is_loop);
  void FireBattleTalk(BattleTalkTiming timing, int enemy_id, OnBattleTalkFinish on_finish, int custom_param);
  static bool MatchCustom(const MstBattleTalkGroup& row, BattleTalkTiming timing, int custom_param);
  void SkillCutin(BattleTsukaimaObject* tsukaima, const MstTsukaimaMagic* magic);
  void EndSkillCutin();
  void StartSkill();
  void EndSkill();
  void ShieldBreak();
  void WarpTsukaima(BattleTsukaimaObject* tsukaima, int tile_x, int tile_y);

  // The familiar's skill keeps its length and progress here for the gauge.
  int TsukaimaSkillDuration() const { return tsukaima_skill_duration_; }
  void SetTsukaimaSkillDuration(int steps) { tsukaima_skill_duration_ = steps; }
  int TsukaimaSkillCnt() const { return tsukaima_skill_cnt_; }
  void SetTsukaimaSkillCnt(int steps) { tsukaima_skill_cnt_ = steps; }
  engine::SceneObject* SkillInfoObject() const { return skill_info_object.Get(); }

  // ---- Engine hooks ----
  // Registers the service and starts the World's BattleState at INIT.
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Puts the World's BattleState back to the default (INIT, time scale 1).
  void OnDestroy() override;

  // ---- Designer fields ----
  std::vector<engine::Ref<BattlePlayerController>> players;
  engine::Ref<PauseDialog> pause;
  engine::Ref<engine::SceneObject> game_start;
  engine::Ref<engine::SceneObject> game_finish;
  engine::Ref<engine::SceneObject> timeup;
  engine::Ref<engine::SceneObject> boss_caution;
  engine::Ref<engine::Camera> normal_camera_battle;
  engine::Ref<engine::Camera> magic_camera_battle;
  engine::Ref<engine::Camera> game_over_camera_battle;
  std::vector<engine::Ref<engine::Camera>> camera_ui_disactive_on_game_over;
  engine::Ref<engine::SceneObject> ui_canvas;
  engine::Ref<BattleAreaInfoView> area_info_view;
  engine::Ref<BattleShakeController> screen_shaker;
  engine::Ref<ShieldBreakController> shield_break_controller;
  engine::Ref<engine::SceneObject> skill_info_object;
  engine::Ref<BattleGauge> skill_gauge;

 private:
  // The parts of the battle's flow that change its state.
  friend class BattleLoader;
  friend class BattleFinish;

  // Every change of the battle's state and time scale goes through these,
  // so that the World's BattleState always tells what the scene is doing.
  void SetState(STATE state);
  void SetTimeScale(float scale);
  void SetPaused(bool paused);
  engine::Routine CoBossCaution(bool is_loop);
  engine::Routine CoShieldBreak();
  // The end of a talk, a cut-in or a shield break's first half: back to
  // CONTROLABLE only from STORY, CUTIN or SHIELDBREAK.
  void ResumeFromHold();
  // A battle that cannot be fought: logged, a notice, and the area map.
  void LeaveForAreaMap(const std::string& why);
  void ChooseNextScene();
  BattleTsukaimaObject* CurrentTsukaima() const;

  BattleClock clock_;
  BattleResultController::Mode result_mode_ = BattleResultController::Mode::None;
  int current_player_index_ = 0;
  const game::MstArea* mst_area_ = nullptr;
  int continue_count_ = 0;
  int tsukaima_skill_duration_ = 1;
  int tsukaima_skill_cnt_ = 0;
  bool leaving_ = false;  // a failed load sends the battle to the area map
};

}  // namespace game
