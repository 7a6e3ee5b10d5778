#include "game/battle/scene/Scene_Battle.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/BattleFinish.h"
#include "game/battle/scene/BattleLoader.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/menus/Scene_ToEnding.h"
#include "game/story/BattleTalkController.h"

namespace game {

namespace {
// Sounds and messages of the battle flow.
constexpr int kSoundTimeup = 1102;
constexpr int kSoundBossCautionLoop = 16;
constexpr int kSoundBossCaution = 15;
constexpr int kSoundBossCautionSe = 1039;
// The notice of a battle that cannot be loaded: the download error's texts.
constexpr int kNoticeTitleId = 100091;
constexpr int kNoticeMessageId = 100092;
constexpr int kNoticeButtonId = 100093;
}  // namespace

// ---- Queries ----

bool Scene_Battle::IsControlable(engine::World& world) { return world.State<BattleState>().IsControlable(); }

Scene_Battle::STATE Scene_Battle::State() const { return world().State<BattleState>().state; }

BattlePlayerController* Scene_Battle::GetCurrentPlayer() const {
  if (current_player_index_ < 0 || current_player_index_ >= static_cast<int>(players.size())) return nullptr;
  return players[static_cast<std::size_t>(current_player_index_)].Get();
}

BattlePlayerController* Scene_Battle::GetPlayerFromTsukaima(const BattleTsukaimaObject* tsukaima) const {
  if (tsukaima == nullptr) return nullptr;
  for (const auto& p : players)
    if (BattlePlayerController* player = p.Get(); player && player->TsukaimaObject() == tsukaima)
      return player;
  return nullptr;
}

BattleTsukaimaObject* Scene_Battle::CurrentTsukaima() const {
  BattlePlayerController* player = GetCurrentPlayer();
  return player ? player->TsukaimaObject() : nullptr;
}

bool Scene_Battle::IsCountStop() const {
  const EnemyTableManager* table = EnemyTableManager::Instance(world());
  const BattleEnemyManager* enemies = BattleEnemyManager::Instance(world());
  const bool waves_done = table == nullptr || table->IsEnd();
  const bool registry_empty = enemies == nullptr || enemies->IsEmpty();
  return waves_done && registry_empty;
}

bool Scene_Battle::IsClear() const {
  const EnemyTableManager* table = EnemyTableManager::Instance(world());
  if (table != nullptr && !table->IsEnd()) return false;
  const BattleEnemyManager* enemies = BattleEnemyManager::Instance(world());
  if (enemies != nullptr && enemies->IsAllClear()) return false;
  engine::World& w = world();
  if (BattleExpOrbManager::HasActiveObjects(w) || BattleJewelManager::HasActiveObjects(w) ||
      BattleTreasureBoxManager::HasActiveObjects(w))
    return false;
  const BattleTsukaimaObject* t = CurrentTsukaima();
  return t == nullptr || t->State() != BattleTsukaimaObject::STATE::MAGIC;
}

bool Scene_Battle::IsAbleToTimeup() const {
  const BattleTsukaimaObject* t = CurrentTsukaima();
  if (t == nullptr) return true;
  const auto s = t->State();
  return s != BattleTsukaimaObject::STATE::STUN && s != BattleTsukaimaObject::STATE::MAGIC &&
         s != BattleTsukaimaObject::STATE::SKILL;
}

int Scene_Battle::GetWave() const {
  const BattleAreaInfoView* info = area_info_view.Get();
  return info ? info->WaveNowCount() : 0;
}

bool Scene_Battle::GetRankBattleSuccess(BattleResultController::Mode mode) const {
  if (mode != BattleResultController::Mode::Win || mst_area_ == nullptr) return false;
  switch (mst_area_->rankBattle) {
    case BattleDefenseType::Win:
      return true;
    case BattleDefenseType::NoContinue:
      return continue_count_ == 0;
    case BattleDefenseType::NoUseItem:
      return BattleCardControllerParent::NoItemUsed(world());
    case BattleDefenseType::NoUseItemRecover:
      return BattleCardControllerParent::NoRecoverItemUsed(world());
    case BattleDefenseType::NoUseShield: {
      const BattleTsukaimaObject* t = CurrentTsukaima();
      return t != nullptr && t->shieldUseCount == 0;
    }
    default:
      return false;
  }
}

bool Scene_Battle::GetRankDamageSuccess(BattleResultController::Mode mode) const {
  if (mode != BattleResultController::Mode::Win || mst_area_ == nullptr) return false;
  const BattleTsukaimaObject* t = CurrentTsukaima();
  return t != nullptr && t->totalDamage <= mst_area_->rankDamage;
}

bool Scene_Battle::GetRankTimeSuccess(BattleResultController::Mode mode) const {
  if (mode != BattleResultController::Mode::Win || mst_area_ == nullptr) return false;
  return clock_.IsWithinSeconds(mst_area_->rankTime);
}

// ---- Lifecycle ----

void Scene_Battle::Awake() {
  WorldService::Awake();
  world().State<BattleState>() = BattleState{};
  // A special enemy beaten in a battle left by a retire is not this battle's.
  world().State<GlobalData>().IsDefeatSpEnemy = false;
  if (CommonHeader* header = CommonHeader::Instance(world())) header->DisActive();
  // The system's pause and resume both act like the pause button.
  world().AddPauseListener(this, [this](bool) { OnButtonPause(); });
}

void Scene_Battle::Start() { StartRoutine(BattleLoader::Run(*this)); }

void Scene_Battle::OnDestroy() {
  // A successor that already took over keeps its own state.
  if (Instance(world()) == this) world().State<BattleState>() = BattleState{};
}

void Scene_Battle::SetState(STATE state) { world().State<BattleState>().state = state; }

void Scene_Battle::SetTimeScale(float scale) {
  world().SetTimeScale(scale);
  world().State<BattleState>().time_scale = world().time().time_scale;
}

void Scene_Battle::LeaveForAreaMap(const std::string& why) {
  if (leaving_) return;
  leaving_ = true;
  world().log().Error("Scene_Battle: " + why + "; back to the area map");
  StopAllRoutines();
  SetTimeScale(1);
  SetState(STATE::TOEND);
  // The shutter is still closed while the battle loads; it closes only when open.
  if (Fader::Mode(world()) != Fader::MODE::FADEOUT_COMPLETE) Fader::FadeOut(world());
  // The notice hangs under the persistent dialog host, so it outlives the battle.
  DialogRoot::OpenDialog_OK(world(), kNoticeTitleId, kNoticeMessageId, kNoticeButtonId, nullptr);
}

// ---- Fixed-step and frame duties ----

void Scene_Battle::FixedUpdate() {
  if (State() != STATE::CONTROLABLE) return;
  if (EnemyTableManager* table = EnemyTableManager::Instance(world())) table->Count();
  clock_.Step(IsCountStop());
  engine::SceneObject* panel = skill_info_object.Get();
  if (panel != nullptr && panel->activeInHierarchy()) {
    if (BattleGauge* gauge = skill_gauge.Get()) {
      // A skill of no (or a negative) length divides by 1.
      const float duration = static_cast<float>(std::max(1, tsukaima_skill_duration_));
      gauge->fill_amount = 1.0f - std::min(1.0f, static_cast<float>(tsukaima_skill_cnt_) / duration);
    }
  }
}

void Scene_Battle::Update() {
  if (State() == STATE::CONTROLABLE) {
    BattleAreaInfoView* info = area_info_view.Get();
    const EnemyTableManager* table = EnemyTableManager::Instance(world());
    if (info != nullptr && table != nullptr &&
        info->WaveNowCount() != static_cast<int>(table->CreatedList().size()))
      info->UpdateWave(static_cast<int>(table->CreatedList().size()));
    clock_.Update(*this);
    // Both may start in one frame: the victory's state then wins.
    if (IsClear()) StartRoutine(BattleFinish::Run(*this, BattleResultController::Mode::Win));
  } else if (State() == STATE::TOEND) {
    if (Fader::isEnd(world())) ChooseNextScene();
  }
}

void Scene_Battle::ChooseNextScene() {
  engine::World& w = world();
  MenuGameData& menu = MenuGameData::Instance(w);
  const int area_id = mst_area_ ? mst_area_->mst_id : menu.SelectedAreaID;
  SceneControl::SCENE next = SceneControl::SCENE::SELECTAREA;
  if (menu.IsTutorial) {
    menu.IsTutorial = false;
    next = SceneControl::SCENE::TUTORIAL_TOP;
  } else if (result_mode_ == BattleResultController::Mode::Win && area_id == kEndingRelayArea) {
    next = SceneControl::SCENE::TOENDING;
  } else if (area_id == kEndingArea) {
    Scene_ToEnding::RestoreMenuGameData(w);
  }
  w.log().Info("Scene_Battle: area " + std::to_string(area_id) + " ends with result mode " +
               std::to_string(static_cast<int>(result_mode_)) + "; next scene " +
               std::string(SceneControl::sceneName[static_cast<std::size_t>(next)]));
  SceneControl::SetNowScene(w, next);
  SetState(STATE::END);
}

// ---- Time-up, defeat, victory ----

void Scene_Battle::Timeup() {
  BattleObject::PlayBattleSE(world(), kSoundTimeup);
  world().log().Info("Scene_Battle: time up after " + std::to_string(clock_.ControllableCnt()) +
                     " counted steps");
  SetState(STATE::TIMEUP);
  StartRoutine(BattleClock::CoTimeup(*this));
}

void Scene_Battle::OnGameOver() {
  // Hits are decided in every state: only a running battle can be lost.
  switch (State()) {
    case STATE::CONTROLABLE:
    case STATE::TIMEUP:
    case STATE::STORY:
    case STATE::CUTIN:
    case STATE::SHIELDBREAK:
      break;
    default:
      return;
  }
  if (PlayerItemManager::GetItemAmount(world(), kContinueItemId) >= 1) {
    SetState(STATE::CONTINUE);
    BattlePlayerController* p = GetCurrentPlayer();
    BattleContinueController::Create(world(), p ? p->DropItemCount(0) : 0, p ? p->DropItemCount(1) : 0,
                                     p ? p->DropItemCount(2) : 0);
    return;
  }
  StartRoutine(BattleFinish::Run(*this, BattleResultController::Mode::Lose));
}

void Scene_Battle::DoContinue() {
  clock_.Restart();
  if (BattleAreaInfoView* info = area_info_view.Get(); info && mst_area_)
    info->InitTime(mst_area_->limitTime);
  if (BattleTsukaimaObject* t = CurrentTsukaima()) t->ContinueRecoverALL();
  SetState(STATE::CONTROLABLE);
  ++continue_count_;
}

void Scene_Battle::DoRetire() { StartRoutine(BattleFinish::Run(*this, BattleResultController::Mode::Lose)); }

// ---- Pause ----

void Scene_Battle::OnButtonPause() {
  if (State() == STATE::CONTROLABLE) SetPaused(true);
}

void Scene_Battle::OnBackFromPause() {
  if (State() == STATE::PAUSE) SetPaused(false);
}

// Pausing stops the clock of the whole battle (time scale 0) and every
// player's controls; the pause panel shows while paused.
void Scene_Battle::SetPaused(bool paused) {
  SetState(paused ? STATE::PAUSE : STATE::CONTROLABLE);
  if (PauseDialog* p = pause.Get()) p->object().SetActive(paused);
  SetTimeScale(paused ? 0 : 1);
  for (const auto& p : players) {
    if (!p) continue;
    if (paused)
      p->Pause();
    else
      p->Resume();
  }
}

void Scene_Battle::OnRetire() {
  if (State() != STATE::PAUSE) return;
  SetTimeScale(1);
  SetState(STATE::TOEND);
  Fader::FadeOut(world());
  Snd::Fade(world(), Snd::CH::BGM, -0.1f, true);
}

void Scene_Battle::OnFinishResult() {
  SetState(STATE::TOEND);
  Fader::FadeOut(world());
}

// ---- Cameras ----

void Scene_Battle::updateCamera(CameraState camera_state) {
  if (engine::Camera* c = normal_camera_battle.Get()) c->SetOn(camera_state == CameraState::Normal);
  if (engine::Camera* c = magic_camera_battle.Get()) c->SetOn(camera_state == CameraState::Magic);
  if (engine::Camera* c = game_over_camera_battle.Get()) c->SetOn(camera_state == CameraState::Dead);
  for (const auto& ui : camera_ui_disactive_on_game_over)
    if (engine::Camera* c = ui.Get()) c->SetOn(camera_state != CameraState::Dead);
}

// ---- Services for the battle's actors ----

void Scene_Battle::Shake(float magnitude, int duration, bool horizontal, bool vertical) {
  if (BattleShakeController* s = screen_shaker.Get()) s->Shake(magnitude, duration, horizontal, vertical);
}

void Scene_Battle::PlayBossCaution(bool is_loop) {
  engine::SceneObject* banner = boss_caution.Get();
  if (banner != nullptr && banner->activeSelf()) return;
  Snd::Stop(world(), Snd::CH::BGM);
  if (banner != nullptr) banner->SetActive(true);
  StartRoutine(CoBossCaution(is_loop));
}

engine::Routine Scene_Battle::CoBossCaution(bool is_loop) {
  Snd::Play(world(), is_loop ? kSoundBossCautionLoop : kSoundBossCaution, Snd::CH::BGM, is_loop);
  co_await engine::Seconds(0.75);
  BattleObject::PlayBattleSE(world(), kSoundBossCautionSe);
}

bool Scene_Battle::MatchCustom(const MstBattleTalkGroup& row, BattleTalkTiming timing, int custom_param) {
  return timing != BattleTalkTiming::Custom || row.timingCustomParam == custom_param;
}

void Scene_Battle::FireBattleTalk(BattleTalkTiming timing, int enemy_id, OnBattleTalkFinish on_finish,
                                  int custom_param) {
  const BattleTsukaimaObject* t = CurrentTsukaima();
  const int tsukaima_id = t ? t->GetMstId() : 0;
  const auto& groups = world().State<MasterTables>().Instance<MstBattleTalkGroup>();
  const MstBattleTalkGroup* row = nullptr;
  for (const auto& g : groups.DataList())
    if (g.playTiming == timing && g.tsukaimaID == tsukaima_id && g.enemyID == enemy_id &&
        MatchCustom(g, timing, custom_param)) {
      row = &g;
      break;
    }
  if (row != nullptr && row->referID != 0) row = groups.Get(row->referID);
  if (row == nullptr) {
    if (on_finish) on_finish();
    return;
  }
  SetState(STATE::STORY);
  engine::Ref<Scene_Battle> self(this);
  const MstBattleTalkGroup group = *row;
  auto arrived = [self, on_finish, group](engine::SceneObject* talk) {
    BattleTalkController* controller = talk != nullptr ? talk->GetComponent<BattleTalkController>() : nullptr;
    if (controller == nullptr) {
      if (talk != nullptr) {
        talk->world().log().Error("Scene_Battle: the battle talk template has no BattleTalkController");
        talk->world().Destroy(talk);
      }
      if (Scene_Battle* s = self.Get()) s->ResumeFromHold();
      if (on_finish) on_finish();
      return;
    }
    engine::Ref<engine::SceneObject> talk_ref(talk);
    controller->StartEvent(group, [self, on_finish, talk_ref] {
      if (engine::SceneObject* t = talk_ref.Get()) t->world().Destroy(t);
      if (Scene_Battle* s = self.Get()) s->ResumeFromHold();
      if (on_finish) on_finish();
    });
  };
  if (PrefabFactory::CreateFromResource(world(), "BattleTalkController",
                                        PrefabFactory::PrefabType::BattleTalk, arrived) == 0)
    arrived(nullptr);
}

void Scene_Battle::SkillCutin(BattleTsukaimaObject*, const MstTsukaimaMagic*) { SetState(STATE::CUTIN); }

void Scene_Battle::EndSkillCutin() { ResumeFromHold(); }

void Scene_Battle::ResumeFromHold() {
  // A hold that a defeat, the result or the end has overtaken keeps their state.
  const STATE s = State();
  if (s == STATE::SHIELDBREAK || s == STATE::STORY || s == STATE::CUTIN) SetState(STATE::CONTROLABLE);
}

void Scene_Battle::StartSkill() { updateCamera(CameraState::Magic); }

void Scene_Battle::EndSkill() { updateCamera(CameraState::Normal); }

void Scene_Battle::ShieldBreak() {
  BattlePlayerController* player = GetCurrentPlayer();
  if (BattleMagicShieldController* shield = player ? player->ShieldController() : nullptr)
    shield->ShieldBreak();
  // Once the battle is being decided or has ended, the shield still breaks
  // but the battle is not taken back into a break.
  const STATE s = State();
  if (s == STATE::CONTINUE || s == STATE::GAMEOVER || s == STATE::RESULT || s == STATE::TOEND ||
      s == STATE::END)
    return;
  SetState(STATE::SHIELDBREAK);
  StartRoutine(CoShieldBreak());
}

engine::Routine Scene_Battle::CoShieldBreak() {
  ShieldBreakController* effect = shield_break_controller.Get();
  if (effect != nullptr) {
    effect->object().SetActive(true);
    co_await effect->ActiveAndStop();
  }
  ResumeFromHold();
  if (ShieldBreakController* e = shield_break_controller.Get()) {
    co_await e->FadeOut();
    if (shield_break_controller) shield_break_controller->object().SetActive(false);
  }
}

void Scene_Battle::WarpTsukaima(BattleTsukaimaObject* tsukaima, int tile_x, int tile_y) {
  if (tsukaima == nullptr) return;
  tsukaima->tileX = tile_x;
  tsukaima->tileY = tile_y;
  tsukaima->x = static_cast<float>(tile_x) * BattleMapController::kTileSize;
  tsukaima->y = static_cast<float>(tile_y) * BattleMapController::kTileSize;
  if (engine::SceneObject* ground = tsukaima->global_position.Get())
    ground->SetLocalPosition({tsukaima->x, tsukaima->y, 0});
}

void Scene_Battle::Describe(engine::TypeBuilder<Scene_Battle>& t) {
  t.Field("players", &Scene_Battle::players)
      .Field("pause", &Scene_Battle::pause)
      .Field("game_start", &Scene_Battle::game_start)
      .Field("game_finish", &Scene_Battle::game_finish)
      .Field("timeup", &Scene_Battle::timeup)
      .Field("boss_caution", &Scene_Battle::boss_caution)
      .Field("normal_camera_battle", &Scene_Battle::normal_camera_battle)
      .Field("magic_camera_battle", &Scene_Battle::magic_camera_battle)
      .Field("game_over_camera_battle", &Scene_Battle::game_over_camera_battle)
      .Field("camera_ui_disactive_on_game_over", &Scene_Battle::camera_ui_disactive_on_game_over)
      .Field("ui_canvas", &Scene_Battle::ui_canvas)
      .Field("area_info_view", &Scene_Battle::area_info_view)
      .Field("screen_shaker", &Scene_Battle::screen_shaker)
      .Field("shield_break_controller", &Scene_Battle::shield_break_controller)
      .Field("skill_info_object", &Scene_Battle::skill_info_object)
      .Field("skill_gauge", &Scene_Battle::skill_gauge)
      .Action("OnButtonPause", &Scene_Battle::OnButtonPause)
      .Action("OnBackFromPause", &Scene_Battle::OnBackFromPause)
      .Action("OnRetire", &Scene_Battle::OnRetire);
}

}  // namespace game
