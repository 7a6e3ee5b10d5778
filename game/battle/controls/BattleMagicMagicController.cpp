/*
 * Casts the familiar's magic from a button tap, then cools the button down. A tap goes through
 * OnUseMagic into Begin, which claims the Active state and starts the CoCast routine; that waits
 * out the cut-in, loads the timeline and plays it. The timeline's finish callback leads to
 * FinishMagic, which removes the visuals and starts the cool time that FixedUpdate counts off. The
 * calls that start, finish, pause or resume a cast check state_ first, so one that comes late or
 * twice does nothing. Initialize must run first, since nothing else moves the state out of None.
 */
#include "game/battle/controls/BattleMagicMagicController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattleMagicView.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/battle/skills/SkillTimelineLoad.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

// Callers must expect null here: the timeline is held only from its load to FinishMagic, and the
// cut-in only until CoCast has waited for it.
SkillTimelineObject* BattleMagicMagicController::TimelineObj() const { return timeline_obj_.Get(); }
SkillCutinObject* BattleMagicMagicController::Cutin() const { return skill_cutin_.Get(); }
SkillBGObject* BattleMagicMagicController::SkillBG() const { return skill_bg_.Get(); }
BattlePlayerController* BattleMagicMagicController::Player() const { return player_.Get(); }

void BattleMagicMagicController::Initialize(BattlePlayerController& player) {
  player_.Reset(&player);
  mst_magic_ = ControlMasters::TsukaimaMagic(world(), player.magicID());
  // A missing row is not fatal: the state still becomes Standby, but OnUseMagic and Begin both
  // refuse while mst_magic_ is null.
  if (mst_magic_ == nullptr)
    world().log().Error("BattleMagicMagicController on '" + object().Path() + "': magic " +
                        std::to_string(player.magicID()) +
                        " has no MstTsukaimaMagic row; the magic cannot be cast");
  Scene_Battle* scene = Scene_Battle::Instance(world());
  // The familiar comes from the scene's current player, which need not be the player passed in;
  // that one is used only when there is no battle scene.
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  if (BattleMagicView* view = battle_magic_view.Get()) {
    view->SetActive(false);
    view->SetCoolTime(false);
    view->SetCanNotUse(false);
    view->SetTimer(0, 1);
  }
  cool_time_frame_cnt_ = 0;
  recovery_frame_ = 0;
  state_ = State::Standby;
}

// Without a player or a card row nothing counts as pending, so neither the tap nor the ban mark is
// held back.
bool BattleMagicMagicController::IsSkillCardPending() const {
  const BattlePlayerController* p = Player();
  const BattleCardControllerParent* row = p ? p->CardController() : nullptr;
  return row != nullptr && row->IsSkillCardPending();
}

void BattleMagicMagicController::OnUseMagic() {
  if (state_ != State::Standby || mst_magic_ == nullptr) return;
  // A tap in the finish banner, the time-up or a hold would resume the battle.
  if (!BattleObject::IsBattleControlable(world())) return;
  // A skill between its card's tap and its end would be cut short by the magic.
  if (IsSkillCardPending()) return;
  const BattleTsukaimaObject* t = tsukaima_.Get();
  // The familiar's own skill also blocks the tap, since StartMagic would otherwise be called on it
  // in the middle of that skill.
  if (t != nullptr && t->State() == BattleTsukaimaObject::STATE::SKILL) return;
  Begin();
}

void BattleMagicMagicController::Begin() {
  if (state_ != State::Standby || mst_magic_ == nullptr) return;
  // Claimed before anything else is started, so a second tap during the cut-in or the load is
  // turned away by the Standby check.
  state_ = State::Active;
  if (BattleMagicView* view = battle_magic_view.Get()) view->SetActive(true);
  BattleTsukaimaObject* t = tsukaima_.Get();
  if (t != nullptr) t->StartMagic();
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (scene != nullptr) scene->SkillCutin(t, mst_magic_);
  const MstItem* item = world().State<MasterTables>().Get<MstItem>(mst_magic_->item_mst_id);
  const MstTsukaima* row = t ? t->MstTsukaimaRow() : nullptr;
  // With no factory or no familiar row there is no cut-in, and CoCast goes straight to loading. A
  // missing item row only leaves the cut-in's text empty.
  SkillCutinFactory* cutins = SkillCutinFactory::Instance(world());
  skill_cutin_.Reset(cutins && row ? cutins->Create(row->mst_id, item ? item->name : std::string())
                                   : nullptr);
  StartRoutine(CoCast());
}

engine::Routine BattleMagicMagicController::CoCast() {
  if (skill_cutin_.Get() != nullptr) {
    // The reference is read again on every check, so a cut-in that is destroyed from elsewhere
    // ends the wait instead of blocking the cast.
    co_await engine::Until([this] {
      const SkillCutinObject* c = skill_cutin_.Get();
      return c == nullptr || c->IsFinished();
    });
    if (SkillCutinObject* c = skill_cutin_.Get()) world().Destroy(&c->object());
    skill_cutin_.Reset(nullptr);
  }
  // Cleared before the load starts, so that a callback arriving early is not overwritten and the
  // wait below cannot hang on it.
  load_finished_ = false;
  timeline_obj_.Reset(nullptr);
  const int magic_id = mst_magic_ ? mst_magic_->mst_id : 0;
  const std::string name = PrefabName::Magic(magic_id);
  const engine::RoutineId handle =
      LoadSkillTimeline(*this, name, "BattleMagicMagicController", "magic",
                        [](BattleMagicMagicController& me, SkillTimelineObject* timeline) {
                          me.timeline_obj_.Reset(timeline);
                          me.load_finished_ = true;
                        });
  // A handle of 0 is taken as a load that never started; no callback is awaited then, and the cast
  // goes on without a timeline.
  if (handle == 0) load_finished_ = true;
  if (!load_finished_) co_await engine::Until([this] { return load_finished_; });

  SkillTimelineObject* timeline = timeline_obj_.Get();
  if (timeline != nullptr) {
    timeline->object().SetParent(magic_timeline_root.Get());
    // Set before Play, so that the finish is reported however short the timeline is.
    timeline->EventOnFinish = [this] { FinishMagic(); };
    timeline->Play(tsukaima_.Get());
  }
  // The scene leaves the cut-in before it enters the skill phase, which FinishMagic later closes
  // with EndSkill. The direct finish at the end of this routine comes after both calls and after
  // the backdrop is made, so that there is something to close in each case.
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) {
    scene->EndSkillCutin();
    scene->StartSkill();
  }
  if (SkillBGFactory* backdrops = SkillBGFactory::Instance(world()))
    skill_bg_.Reset(backdrops->Create(magic_id));
  // Without a timeline nothing would ever end the magic.
  if (timeline == nullptr) FinishMagic();
}

void BattleMagicMagicController::FinishMagic() {
  // Lets the cool time start once per cast: after the first finish the state is CoolTimeWait, and
  // a repeated callback stops here.
  if (state_ != State::Active) return;
  Scene_Battle* scene = Scene_Battle::Instance(world());
  if (scene == nullptr) return;
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) world().Destroy(&timeline->object());
  timeline_obj_.Reset(nullptr);
  state_ = State::CoolTimeWait;
  cool_time_frame_cnt_ = 0;
  BattleMagicView* view = battle_magic_view.Get();
  if (view != nullptr) {
    view->SetActive(false);
    view->SetCoolTime(true);
  }
  // A familiar that died or was revived meanwhile keeps its state.
  BattleTsukaimaObject* t = tsukaima_.Get();
  if (t != nullptr && t->State() == BattleTsukaimaObject::STATE::MAGIC) t->EndMagic();
  if (SkillBGObject* bg = skill_bg_.Get()) bg->Finish();
  skill_bg_.Reset(nullptr);
  const BattlePlayerController* current = scene->GetCurrentPlayer();
  // The cool time is read when the magic ends, not at the tap, so it reflects the player's values
  // at that moment. With no current player it is 0 and the button is ready at the next
  // controllable step.
  recovery_frame_ = current ? current->GetMagicCoolTimeFrame() : 0;
  if (view != nullptr) view->SetTimer(recovery_frame_ / 60, 1);
  scene->EndSkill();
}

void BattleMagicMagicController::ForceEndCoolTime() {
  // Only the count is moved to its end; the next step then takes the normal way out, which also
  // resets the view and plays the ready sound.
  if (state_ == State::CoolTimeWait) cool_time_frame_cnt_ = recovery_frame_;
}

void BattleMagicMagicController::Pause() {
  if (state_ != State::Active) return;
  // During the cut-in and the load no timeline is held yet, so there is nothing to pause.
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) timeline->Pause();
}

void BattleMagicMagicController::Resume() {
  if (state_ != State::Active) return;
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) timeline->Resume();
}

void BattleMagicMagicController::FixedUpdate() {
  // Outside a controllable battle the cool time and the ban mark both stand still, and the count
  // goes on later from where it stopped.
  if (!BattleObject::IsBattleControlable(world())) return;
  BattleMagicView* view = battle_magic_view.Get();
  switch (state_) {
    case State::Standby: {
      // The mark follows the familiar both ways, as the shield's does.
      const BattleTsukaimaObject* t = tsukaima_.Get();
      const bool banned =
          (t != nullptr && (t->State() == BattleTsukaimaObject::STATE::SKILL || t->isParalyze)) ||
          IsSkillCardPending();
      // The view is touched only when the mark really changes, not on every step.
      if (view != nullptr && view->IsBanShown() != banned) view->SetCanNotUse(banned);
      break;
    }
    case State::CoolTimeWait: {
      const int c = cool_time_frame_cnt_;
      const int r = recovery_frame_;
      // Tested before the division below, so a cool time of 0 never divides by zero.
      if (c >= r) {
        if (view != nullptr) {
          view->SetTimer(0, 1);
          view->SetCoolTime(false);
        }
        state_ = State::Standby;
        BattleObject::PlayBattleSE(world(), kSoundReady);
      } else {
        if (view != nullptr)
          view->SetTimer((r - c) / 60, 1.0f - static_cast<float>(c) / static_cast<float>(r));
        ++cool_time_frame_cnt_;
      }
      break;
    }
    case State::None:
    case State::Active:
      break;
  }
}

void BattleMagicMagicController::Describe(engine::TypeBuilder<BattleMagicMagicController>& t) {
  t.Field("battle_magic_view", &BattleMagicMagicController::battle_magic_view)
      .Field("magic_timeline_root", &BattleMagicMagicController::magic_timeline_root)
      .Action("OnUseMagic", &BattleMagicMagicController::OnUseMagic);
}

}  // namespace game
