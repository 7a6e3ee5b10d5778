#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillTimelineLoad.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
constexpr int kSoundMove = 1065;
constexpr int kSoundBack = 1067;
constexpr int kMoveUse = 1;

const char* ColourOf(BattleItemType type) {
  switch (type) {
    case BattleItemType::Recover:
      return "green";
    case BattleItemType::Attack:
    case BattleItemType::Skill:
      return "red";
    case BattleItemType::Equip:
      return "blue";
    default:
      return "black";
  }
}
}  // namespace

void BattleCardController::Begin() {
  BattleCardView* view = View();
  if (view != nullptr) {
    view->SetActive(true);
    view->SetButtonInteractable(false);
  }
  const BattleItemType type = mst_battle_item_ ? mst_battle_item_->type : BattleItemType::None;
  BattlePopupManager* popups = BattlePopupManager::Instance(world());
  if (popups != nullptr)
    popups->QueueMessage(std::string("<color=") + ColourOf(type) + ">" + (mst_item_ ? mst_item_->name : "") +
                         "</color>");
  if (type == BattleItemType::Equip) {
    if (popups != nullptr && mst_item_ != nullptr) popups->QueueMessage(mst_item_->effecttext);
    return;
  }
  // In use from here, so that an item that cannot start ends its use at once.
  state_ = State::Active;
  --amount_;
  ++use_count_;
  if (BattleCardControllerParent* parent = BattleCardControllerParent::Instance(world()))
    parent->AddUse(slot_);
  if (view != nullptr) view->SetAmount(amount_);
  StartRoutine(CoItem());
}

engine::Routine BattleCardController::CoItem() {
  load_finished_ = false;
  timeline_obj_.Reset(nullptr);
  const int item_id = mst_battle_item_ ? mst_battle_item_->mst_id : 0;
  const std::string name = PrefabName::BattleItemTimeline(item_id);
  const engine::RoutineId handle =
      LoadSkillTimeline(*this, name, "BattleCardController", "item",
                        [](BattleCardController& me, SkillTimelineObject* timeline) {
                          me.timeline_obj_.Reset(timeline);
                          me.load_finished_ = true;
                        });
  if (handle == 0) load_finished_ = true;
  if (!load_finished_) co_await engine::Until([this] { return load_finished_; });

  SkillTimelineObject* timeline = timeline_obj_.Get();
  if (timeline == nullptr) {
    // Nothing would ever end the use: the card cools at once.
    FinishItem();
    co_return;
  }
  timeline->object().SetParent(item_timeline_root.Get());
  const bool skill = mst_battle_item_ && mst_battle_item_->type == BattleItemType::Skill;
  if (!skill) timeline->EventOnFinish = [this] { FinishItem(); };
  BattleTsukaimaObject* t = tsukaima_.Get();
  timeline->Play(t);
  if (skill) {
    const engine::Ref<BattleCardController> self(this);
    if (t != nullptr)
      t->StartSkill(item_id, [self] {
        if (BattleCardController* me = self.Get()) me->FinishItem();
      });
    else
      FinishItem();
  }
}

void BattleCardController::FinishItem() {
  if (state_ != State::Active) return;
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) world().Destroy(&timeline->object());
  timeline_obj_.Reset(nullptr);
  state_ = State::CoolTimeWait;
  cool_time_frame_cnt_ = 0;
  BattleCardView* view = View();
  if (view != nullptr) {
    view->SetActive(false);
    view->SetCoolTime(true);
  }
  const BattlePlayerController* p = player_.Get();
  recovery_frame_ = p && mst_battle_item_ ? p->GetItemCoolTimeFrame(*mst_battle_item_) : 0;
  if (view != nullptr) view->SetTimer(recovery_frame_ / 60, 1);
  if (finish_callback_) {
    BattleCardDelegate finish = finish_callback_;
    finish(*this);
  }
}

void BattleCardController::Finish(BattleCardDelegate on_end) {
  StopMove(kMoveUse);
  BattleObject::PlayBattleSE(world(), kSoundBack);
  BattleObject::PlayBattleSE(world(), kSoundMove);
  BattleCardDelegate back = [on_end](BattleCardController& c) {
    BattleCardView* view = c.View();
    if (c.amount_ > 0) {
      c.state_ = State::Select;
      c.state_selectable_ = SelectableState::Select;
      if (view != nullptr) view->SetButtonInteractable(true);
    } else {
      c.state_ = State::Nothing;
      c.state_selectable_ = SelectableState::None;
      if (view != nullptr) {
        view->SetButtonInteractable(true);
        view->SetCanNotUse(true);
      }
    }
    if (on_end) on_end(c);
  };
  coroutine_use_ = StartRoutine(CoMove(engine::Ref<engine::SceneObject>(Anchor(kMoveUse)), {0, 0, 0},
                                       duration_back, std::move(back), kMoveUse));
}

}  // namespace game
