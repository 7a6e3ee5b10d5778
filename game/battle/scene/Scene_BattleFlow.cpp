#include <string>

#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/BattleFinish.h"
#include "game/battle/scene/BattleLoader.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/menus/Scene_ToEnding.h"

namespace game {

namespace {
// Sounds and messages of the battle flow.
constexpr int kSoundTimeup = 1102;
// The notice of a battle that cannot be loaded: the download error's texts.
constexpr int kNoticeTitleId = 100091;
constexpr int kNoticeMessageId = 100092;
constexpr int kNoticeButtonId = 100093;
}  // namespace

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

}  // namespace game
