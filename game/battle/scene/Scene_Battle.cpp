#include "game/battle/scene/Scene_Battle.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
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
#include "game/battle/scene/BattleFinish.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/Fader.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
// Sounds of the boss caution.
constexpr int kSoundBossCautionLoop = 16;
constexpr int kSoundBossCaution = 15;
constexpr int kSoundBossCautionSe = 1039;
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

}  // namespace game
