#include "game/battle/scene/Scene_Battle.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/Scene_ToEnding.h"

namespace game {

namespace {
// Sounds and messages of the battle flow.
constexpr int kSoundGameStart = 1018;
constexpr int kSoundTimeup = 1102;
constexpr int kSoundDefeat = 1030;
constexpr int kSoundFinish = 1014;
constexpr int kSoundBossCautionLoop = 16;
constexpr int kSoundBossCaution = 15;
constexpr int kSoundBossCautionSe = 1039;
constexpr int kRainMessage1 = 1200001;
constexpr int kRainMessage2 = 1200002;
// The notice of a battle that cannot be loaded: the download error's texts.
constexpr int kNoticeTitleId = 100091;
constexpr int kNoticeMessageId = 100092;
constexpr int kNoticeButtonId = 100093;

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}
}  // namespace

// ---- Queries ----

Scene_Battle* Scene_Battle::Instance(engine::World& world) { return world.Service<Scene_Battle>(); }

bool Scene_Battle::IsControlable(engine::World& world) {
  const Scene_Battle* scene = Instance(world);
  return scene != nullptr && scene->state_ == STATE::CONTROLABLE;
}

BattlePlayerController* Scene_Battle::GetCurrentPlayer() const {
  if (current_player_index_ < 0 || current_player_index_ >= static_cast<int>(players.size())) return nullptr;
  return players[static_cast<std::size_t>(current_player_index_)].Get();
}

BattlePlayerController* Scene_Battle::GetPlayerFromTsukaima(const BattleTsukaimaObject* tsukaima) const {
  if (tsukaima == nullptr) return nullptr;
  for (const auto& p : players)
    if (BattlePlayerController* player = p.Get(); player && player->TsukaimaObject() == tsukaima) return player;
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
    case BattleDefenseType::NoUseItemRecover:
      // No battle item can be used before the card row exists.
      return true;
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
  return controllable_cnt_ <= mst_area_->rankTime * 60;
}

// ---- Lifecycle ----

void Scene_Battle::Awake() {
  world().SetService<Scene_Battle>(this);
  if (CommonHeader* header = CommonHeader::Instance(world())) header->DisActive();
  // The system's pause and resume both act like the pause button.
  world().AddPauseListener(this, [this](bool) { OnButtonPause(); });
}

void Scene_Battle::Start() { StartRoutine(InitializeBattle()); }


void Scene_Battle::OnDestroy() { world().ClearService<Scene_Battle>(this); }

void Scene_Battle::LeaveForAreaMap(const std::string& why) {
  if (leaving_) return;
  leaving_ = true;
  world().log().Error("Scene_Battle: " + why + "; back to the area map");
  StopAllRoutines();
  world().SetTimeScale(1);
  state_ = STATE::TOEND;
  // The shutter is still closed while the battle loads; it closes only when open.
  if (Fader::Mode(world()) != Fader::MODE::FADEOUT_COMPLETE) Fader::FadeOut(world());
  // The notice hangs under the persistent dialog host, so it outlives the battle.
  DialogRoot::OpenDialog_OK(world(), kNoticeTitleId, kNoticeMessageId, kNoticeButtonId, nullptr);
}

void Scene_Battle::WireBulletTargets() {
  BulletManager* bullets = BulletManager::Instance(world());
  if (bullets == nullptr) return;
  engine::World* w = &world();
  bullets->familiar_source = [w](std::vector<BattleCharObject*>& out) {
    if (BattleTsukaimaManager* m = BattleTsukaimaManager::Instance(*w))
      for (const auto& t : m->TsukaimaList())
        if (BattleTsukaimaObject* f = t.Get()) out.push_back(f);
  };
  bullets->enemy_source = [w](std::vector<BattleCharObject*>& out) {
    if (BattleEnemyManager* m = BattleEnemyManager::Instance(*w))
      for (const auto& e : m->EnemyList())
        if (EnemyObject* enemy = e.Get()) out.push_back(enemy);
  };
}

engine::Routine Scene_Battle::InitializeBattle() {
  engine::World& w = world();
  MenuGameData& menu = MenuGameData::Instance(w);
  mst_area_ = w.State<MasterTables>().Get<game::MstArea>(menu.SelectedAreaID);
  if (mst_area_ == nullptr) {
    LeaveForAreaMap("area " + std::to_string(menu.SelectedAreaID) + " has no MstArea row");
    co_return;
  }

  // 1. The players.
  for (std::size_t i = 0; i < players.size(); ++i) {
    BattlePlayerController* player = players[i].Get();
    if (player == nullptr) continue;
    const bool has_entry = menu.summonerDatas && i < menu.summonerDatas->size();
    if (!has_entry) w.log().Warning("Scene_Battle: no summoner record for player " + std::to_string(i) + "; the saved one is used");
    player->Init(0, 0, true, has_entry ? (*menu.summonerDatas)[i] : w.State<GlobalData>().SaveData.summonerData);
  }

  // 2. The map.
  BattleMapManager* maps = BattleMapManager::Instance(w);
  if (maps == nullptr) {
    LeaveForAreaMap("the scene has no BattleMapManager");
    co_return;
  }
  maps->LoadMap();
  while (!maps->IsLoadFinishMap() && !maps->IsLoadFailed()) co_await engine::NextFrame();
  if (maps->IsLoadFailed() || maps->Map() == nullptr) {
    LeaveForAreaMap("the map of area " + std::to_string(menu.SelectedAreaID) + " could not be loaded");
    co_return;
  }
  BattleMapController* map = maps->Map();

  // 3. The wave table, the waiting special enemy first.
  EnemyTableManager* table = EnemyTableManager::Instance(w);
  if (table != nullptr) {
    table->Init();
    if (SpEnemyManager::IsWarningArea(w, menu.SelectedAreaID)) table->AddSpEnemy();
  }

  // 4.
  SetActive(skill_info_object, false);
  state_ = STATE::LOADING;

  // 5. The pools.
  if (table != nullptr) table->PoolEnemy();
  if (BulletFactory* f = BulletFactory::Instance(w)) f->PoolBullet();
  if (SkillBGFactory* f = SkillBGFactory::Instance(w)) f->PoolSkillBG();
  if (SkillCutinFactory* f = SkillCutinFactory::Instance(w)) f->PoolSkillCutin();

  // 6. The familiars, at the map's start tile.
  BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(w);
  const engine::Vec2 start = map->TsukaimaFirstPosition();
  const engine::Vec3 start_position{start.x, start.y, 0};
  const PlayerEquipment* equipment = PlayerEquipmentManager::GetNowEquipment(w);
  if (familiars == nullptr) {
    LeaveForAreaMap("the scene has no BattleTsukaimaManager");
    co_return;
  }
  if (menu.IsTutorial) {
    if (!players.empty() && players[0]) familiars->LoadTsukaima(kTutorialTsukaimaId, players[0].Get(), start_position);
  } else {
    if (equipment == nullptr) {
      LeaveForAreaMap("the current familiar has no equipment set");
      co_return;
    }
    for (const auto& p : players)
      if (p) familiars->LoadTsukaima(equipment->m_TsukaimaMstId, p.Get(), start_position);
  }

  // 7. Wait for the familiars and every pool.
  while (!familiars->IsLoadFinishTsukaima() && !familiars->IsLoadFailed()) co_await engine::NextFrame();
  if (familiars->IsLoadFailed()) {
    LeaveForAreaMap("the familiar could not be loaded");
    co_return;
  }
  while (table != nullptr && !table->IsPooled()) co_await engine::NextFrame();
  while (BulletFactory::Instance(w) != nullptr && !BulletFactory::Instance(w)->IsPooled()) co_await engine::NextFrame();
  while (SkillBGFactory::Instance(w) != nullptr && !SkillBGFactory::Instance(w)->IsPooled()) co_await engine::NextFrame();
  while (SkillCutinFactory::Instance(w) != nullptr && !SkillCutinFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  WireBulletTargets();

  // 8. The equipment.
  if (menu.IsTutorial) {
    const PlayerEquipment tutorial = PlayerEquipmentManager::GetTutorialEquipment();
    if (!players.empty() && players[0]) players[0]->InitEquips(&tutorial);
  } else {
    for (const auto& p : players)
      if (p) p->InitEquips(equipment);
  }

  // 9. The pool templates are put away.
  co_await engine::NextFrame();
  if (EnemyTableManager* t = EnemyTableManager::Instance(w)) t->SetDisactivePoolEnemy();
  if (BulletFactory* f = BulletFactory::Instance(w)) f->SetDisactivePoolBullet();
  if (SkillBGFactory* f = SkillBGFactory::Instance(w)) f->SetDisactivePoolSkillBG();
  if (SkillCutinFactory* f = SkillCutinFactory::Instance(w)) f->SetDisactivePoolSkillCutin();

  // 10. The area's name, waves and time limit.
  if (BattleAreaInfoView* info = area_info_view.Get()) {
    info->Init(mst_area_->name, table ? static_cast<int>(table->Table().size()) : 0);
    info->InitTime(mst_area_->limitTime);
  }

  // 11.-12. The map's camera; the screen opens.
  if (BattleMapManager* m = BattleMapManager::Instance(w); m && m->Map()) normal_camera_battle.Reset(m->Map()->Camera());
  updateCamera(CameraState::Normal);
  Fader::FadeIn(w);
  while (!Fader::isEnd(w)) co_await engine::NextFrame();

  // 13. The start banner and the area's music.
  state_ = STATE::GAMESTART;
  SetActive(game_start, true);
  Snd::Play(w, kSoundGameStart, Snd::CH::SE_ONESHOT);
  Snd::Play(w, mst_area_->bgm, Snd::CH::BGM, true);
  co_await engine::Seconds(4.0);

  // 14. The battle runs.
  SetActive(game_start, false);
  state_ = STATE::CONTROLABLE;
  w.log().Info("Scene_Battle: area " + std::to_string(mst_area_->mst_id) + " is controllable, limit " +
               std::to_string(mst_area_->limitTime) + " s");
  if (mst_area_->weather == WeatherType::Rain) {
    if (BattlePopupManager* popups = BattlePopupManager::Instance(w)) {
      popups->QueueMessage(CommonMessage::Get(w, kRainMessage1));
      popups->QueueMessage(CommonMessage::Get(w, kRainMessage2));
    }
    if (BulletManager* bullets = BulletManager::Instance(w))
      bullets->CreateForBullet(kWeatherBulletId, 0, 0, 0, nullptr, nullptr, 0);
  }
}

// ---- Fixed-step and frame duties ----

void Scene_Battle::FixedUpdate() {
  if (state_ != STATE::CONTROLABLE) return;
  if (EnemyTableManager* table = EnemyTableManager::Instance(world())) table->Count();
  if (!IsCountStop()) ++controllable_cnt_;
  engine::SceneObject* panel = skill_info_object.Get();
  if (panel != nullptr && panel->activeInHierarchy()) {
    if (BattleGauge* gauge = skill_gauge.Get()) {
      const float duration = tsukaima_skill_duration_ != 0 ? static_cast<float>(tsukaima_skill_duration_) : 1.0f;
      gauge->fill_amount = 1.0f - std::min(1.0f, static_cast<float>(tsukaima_skill_cnt_) / duration);
    }
  }
}

void Scene_Battle::Update() {
  if (state_ == STATE::CONTROLABLE) {
    engine::World& w = world();
    BattleAreaInfoView* info = area_info_view.Get();
    const EnemyTableManager* table = EnemyTableManager::Instance(w);
    if (info != nullptr && table != nullptr &&
        info->WaveNowCount() != static_cast<int>(table->CreatedList().size()))
      info->UpdateWave(static_cast<int>(table->CreatedList().size()));
    const int limit = mst_area_ ? mst_area_->limitTime : 0;
    const int remaining = limit * 60 - controllable_cnt_;
    int shown = remaining / 60;  // toward zero
    if (remaining <= -60 && !MenuGameData::Instance(w).IsTutorial) {
      if (IsAbleToTimeup()) Timeup();
      shown = 0;
    }
    if (info != nullptr && shown >= 0 && shown != info->TimePrev()) info->UpdateTime(shown);
    // Both may start in one frame: the victory's state then wins.
    if (IsClear()) StartRoutine(GameClear());
  } else if (state_ == STATE::TOEND) {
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
  state_ = STATE::END;
}

// ---- Time-up, defeat, victory ----

void Scene_Battle::Timeup() {
  BattleObject::PlayBattleSE(world(), kSoundTimeup);
  world().log().Info("Scene_Battle: time up after " + std::to_string(controllable_cnt_) + " counted steps");
  state_ = STATE::TIMEUP;
  StartRoutine(CoTimeup());
}

engine::Routine Scene_Battle::CoTimeup() {
  co_await engine::NextFrame();
  SetActive(timeup, true);
  co_await engine::Seconds(3.0);
  SetActive(timeup, false);
  // A defeat, a continue or a victory in the meantime has settled the battle.
  if (state_ == STATE::TIMEUP) OnGameOver();
}

void Scene_Battle::OnGameOver() {
  // Hits are decided in every state: only a running battle can be lost.
  switch (state_) {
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
    state_ = STATE::CONTINUE;
    BattlePlayerController* p = GetCurrentPlayer();
    BattleContinueController::Create(world(), p ? p->DropItemCount(0) : 0, p ? p->DropItemCount(1) : 0,
                                     p ? p->DropItemCount(2) : 0);
    return;
  }
  StartRoutine(GameOver());
}

engine::Routine Scene_Battle::GameOver() {
  engine::World& w = world();
  state_ = STATE::GAMEOVER;
  co_await engine::NextFrame();
  updateCamera(CameraState::Dead);
  BattleObject::PlayBattleSE(w, kSoundDefeat);
  w.SetTimeScale(0.25f);
  co_await engine::Seconds(0.5);
  w.SetTimeScale(1.0f);
  SetActive(game_finish, true);
  BattleObject::PlayBattleSE(w, kSoundFinish);
  Snd::Fade(w, Snd::CH::BGM, -0.01f, false);
  co_await engine::Seconds(4.0);
  SetActive(game_finish, false);
  state_ = STATE::RESULT;
  result_mode_ = BattleResultController::Mode::Lose;
  engine::Ref<Scene_Battle> self(this);
  BattleResultController::Create(w, result_mode_, [self] {
    if (Scene_Battle* s = self.Get()) s->OnFinishResult();
  });
}

engine::Routine Scene_Battle::GameClear() {
  engine::World& w = world();
  state_ = STATE::GAMEOVER;
  co_await engine::NextFrame();
  SetActive(game_finish, true);
  BattleObject::PlayBattleSE(w, kSoundFinish);
  Snd::Fade(w, Snd::CH::BGM, -0.01f, false);
  co_await engine::Seconds(4.0);
  SetActive(game_finish, false);
  state_ = STATE::RESULT;
  result_mode_ = BattleResultController::Mode::Win;
  engine::Ref<Scene_Battle> self(this);
  BattleResultController::Create(w, result_mode_, [self] {
    if (Scene_Battle* s = self.Get()) s->OnFinishResult();
  });
}

void Scene_Battle::DoContinue() {
  controllable_cnt_ = 0;
  if (BattleAreaInfoView* info = area_info_view.Get(); info && mst_area_) info->InitTime(mst_area_->limitTime);
  if (BattleTsukaimaObject* t = CurrentTsukaima()) t->ContinueRecoverALL();
  state_ = STATE::CONTROLABLE;
  ++continue_count_;
}

void Scene_Battle::DoRetire() { StartRoutine(GameOver()); }

// ---- Pause ----

void Scene_Battle::OnButtonPause() {
  if (state_ == STATE::CONTROLABLE) SetPaused(true);
}

void Scene_Battle::OnBackFromPause() {
  if (state_ == STATE::PAUSE) SetPaused(false);
}

// Pausing stops the clock of the whole battle (time scale 0) and every
// player's controls; the pause panel shows while paused.
void Scene_Battle::SetPaused(bool paused) {
  state_ = paused ? STATE::PAUSE : STATE::CONTROLABLE;
  if (PauseDialog* p = pause.Get()) p->object().SetActive(paused);
  world().SetTimeScale(paused ? 0 : 1);
  for (const auto& p : players) {
    if (!p) continue;
    if (paused)
      p->Pause();
    else
      p->Resume();
  }
}

void Scene_Battle::OnRetire() {
  if (state_ != STATE::PAUSE) return;
  world().SetTimeScale(1);
  state_ = STATE::TOEND;
  Fader::FadeOut(world());
  Snd::Fade(world(), Snd::CH::BGM, -0.1f, true);
}

void Scene_Battle::OnFinishResult() {
  state_ = STATE::TOEND;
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
  state_ = STATE::STORY;
  engine::Ref<Scene_Battle> self(this);
  auto arrived = [self, on_finish](engine::SceneObject* talk) {
    // The talk player comes with the story subsystem; until then a talk ends
    // as soon as its template has arrived.
    if (talk != nullptr) talk->world().Destroy(talk);
    if (Scene_Battle* s = self.Get()) s->state_ = STATE::CONTROLABLE;
    if (on_finish) on_finish();
  };
  if (PrefabFactory::CreateFromResource(world(), "BattleTalkController", PrefabFactory::PrefabType::BattleTalk,
                                        arrived) == 0)
    arrived(nullptr);
}

void Scene_Battle::SkillCutin(BattleTsukaimaObject*, const MstTsukaimaMagic*) { state_ = STATE::CUTIN; }

void Scene_Battle::EndSkillCutin() { state_ = STATE::CONTROLABLE; }

void Scene_Battle::StartSkill() { updateCamera(CameraState::Magic); }

void Scene_Battle::EndSkill() { updateCamera(CameraState::Normal); }

void Scene_Battle::ShieldBreak() {
  state_ = STATE::SHIELDBREAK;
  StartRoutine(CoShieldBreak());
}

engine::Routine Scene_Battle::CoShieldBreak() {
  ShieldBreakController* effect = shield_break_controller.Get();
  if (effect != nullptr) {
    effect->object().SetActive(true);
    effect->ActiveAndStop();
    while (shield_break_controller && shield_break_controller->IsPlaying()) co_await engine::NextFrame();
  }
  state_ = STATE::CONTROLABLE;
  if (ShieldBreakController* e = shield_break_controller.Get()) {
    e->FadeOut();
    while (shield_break_controller && shield_break_controller->IsPlaying()) co_await engine::NextFrame();
    if (shield_break_controller) shield_break_controller->object().SetActive(false);
  }
}

void Scene_Battle::WarpTsukaima(BattleTsukaimaObject* tsukaima, int tile_x, int tile_y) {
  if (tsukaima == nullptr) return;
  tsukaima->tileX = tile_x;
  tsukaima->tileY = tile_y;
  tsukaima->x = static_cast<float>(tile_x) * 50.0f;
  tsukaima->y = static_cast<float>(tile_y) * 50.0f;
  if (engine::SceneObject* ground = tsukaima->global_position.Get())
    ground->local_position = {tsukaima->x, tsukaima->y, 0};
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
