#include "game/battle/skills/BattleCardController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillTimelineLoad.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
constexpr int kSoundMove = 1065;
constexpr int kSoundDecide = 1066;
constexpr int kSoundBack = 1067;
constexpr int kMoveSelect = 0;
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

SkillTimelineObject* BattleCardController::TimelineObj() const { return timeline_obj_.Get(); }

void BattleCardController::Initialize(BattlePlayerController& player, int slot) {
  engine::World& w = world();
  player_.Reset(&player);
  slot_ = slot;
  const std::vector<int>& ids = player.cardID();
  const int id = slot >= 0 && slot < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(slot)] : 0;
  const MasterTables& tables = w.State<MasterTables>();
  mst_battle_item_ = tables.Get<MstBattleItem>(id);
  Scene_Battle* scene = Scene_Battle::Instance(w);
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  BattleCardView* view = View();
  if (view != nullptr) {
    view->SetIcon(id);
    view->SetActive(false);
    view->SetButtonInteractable(true);
    view->SetCoolTime(false);
    view->SetCanNotUse(false);
    view->SetTimer(0, 1);
  }
  use_count_ = 0;
  amount_ = 0;
  state_ = State::None;
  if (mst_battle_item_ == nullptr) {
    w.log().Error("BattleCardController on '" + object().Path() + "': battle item " + std::to_string(id) +
                  " has no MstBattleItem row; the card cannot be used");
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) view->SetCanNotUse(true);
    return;
  }
  const MstBattleItem& row = *mst_battle_item_;
  amount_ = std::min(PlayerItemManager::GetItemAmount(w, row.item_id), row.take_amount);
  if (view != nullptr) {
    view->SetMax(row.take_amount);
    view->SetAmount(amount_);
  }
  if (MenuGameData::Instance(w).IsTutorial && id > 0) amount_ = kTutorialAmount;
  mst_item_ = tables.Get<MstItem>(row.item_id);
  if (view != nullptr) view->SetItemName(mst_item_ ? mst_item_->name : std::string());
  if (BattleCardControllerParent* parent = BattleCardControllerParent::Instance(w))
    parent->SetCard(slot, mst_item_ ? mst_item_->mst_id : row.item_id, row.mst_id);

  if (row.type == BattleItemType::Equip) {
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) {
      view->SetAmountMaxVisible(false);
      view->SetButtonInteractable(true);
      view->SetCanNotUse(true);
    }
    // The buff rows of the battle item's own group.
    if (BattleTsukaimaObject* t = tsukaima_.Get()) t->SetBuff(row.mst_id);
    Begin();
  } else if (amount_ == 0) {
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) {
      view->SetButtonInteractable(true);
      view->SetCanNotUse(true);
    }
  } else {
    state_selectable_ = SelectableState::Select;
    state_ = State::Select;
  }
}

void BattleCardController::SetActive(bool on) {
  if (BattleCardView* view = View()) view->object().SetActive(on);
  object().SetActive(on);
}

void BattleCardController::SetBasePosition(engine::Vec3 p) {
  BattleCardView* view = View();
  if (engine::SceneObject* o = view ? view->base_position.Get() : nullptr) o->SetLocalPosition(p);
}

void BattleCardController::SetRotate(engine::Vec3 euler) {
  BattleCardView* view = View();
  engine::SceneObject* o = view ? view->rotate.Get() : nullptr;
  if (o == nullptr) return;
  // Pictures turn about the view axis only: the world angle is z.
  const float parent = o->parent() ? o->parent()->WorldRotation() : 0.0f;
  o->SetLocalRotation(euler.z - parent);
}

bool BattleCardController::IsAbleToDecide() const {
  if (state_ != State::Select || state_selectable_ != SelectableState::Select) return false;
  if (mst_battle_item_ == nullptr) return false;
  const BattleTsukaimaObject* t = tsukaima_.Get();
  if (t == nullptr) return false;
  using FS = BattleTsukaimaObject::STATE;
  const FS s = t->State();
  if (s == FS::DEAD) return false;
  const MstBattleItem& row = *mst_battle_item_;
  if (s == FS::MAGIC && row.type == BattleItemType::Recover) {
    const MstAttack* bullet = world().State<MasterTables>().Get<MstAttack>(row.bullet_id);
    if (bullet != nullptr && bullet->attacktype == AttackType::RecoverMagic) return false;
  }
  const MstTsukaima* familiar = t->MstTsukaimaRow();
  if (row.use_tsukaima > 0 && (familiar == nullptr || familiar->mst_id != row.use_tsukaima)) return false;
  if (row.type == BattleItemType::Skill && (s == FS::STUN || s == FS::MAGIC || s == FS::SKILL)) return false;
  return true;
}

engine::SceneObject* BattleCardController::Anchor(int which) const {
  BattleCardView* view = View();
  if (view == nullptr) return nullptr;
  return which == kMoveSelect ? view->card_position_select.Get() : view->card_position_active.Get();
}

void BattleCardController::StopMove(int which) {
  engine::RoutineId& handle = which == kMoveSelect ? coroutine_select_ : coroutine_use_;
  if (handle != 0) StopRoutine(handle);
  handle = 0;
}

engine::Routine BattleCardController::CoMove(engine::Ref<engine::SceneObject> anchor, engine::Vec3 end,
                                             float duration, BattleCardDelegate on_end, int which) {
  engine::SceneObject* o = anchor.Get();
  const engine::Vec3 start = o ? o->LocalPosition() : engine::Vec3{};
  double elapsed = 0;
  while (duration > 0 && elapsed < duration) {
    if (engine::SceneObject* a = anchor.Get()) {
      const float k = std::clamp(anime_curve.Evaluate(static_cast<float>(elapsed / duration)), 0.0f, 1.0f);
      a->SetLocalPosition(start + (end - start) * k);
    }
    co_await engine::NextFrame();
    elapsed += world().time().unscaled_delta;
  }
  if (engine::SceneObject* a = anchor.Get()) a->SetLocalPosition(end);
  (which == kMoveSelect ? coroutine_select_ : coroutine_use_) = 0;
  if (on_end) on_end(*this);
}

void BattleCardController::Decide(BattleCardDelegate on_end) {
  StopMove(kMoveUse);
  BattleObject::PlayBattleSE(world(), kSoundMove);
  BattleObject::PlayBattleSE(world(), kSoundDecide);
  state_selectable_ = SelectableState::None;
  if (BattleCardView* view = View()) view->SetButtonInteractable(false);
  BattleCardDelegate after_rise = [on_end](BattleCardController& c) {
    c.Begin();
    if (on_end) on_end(c);
  };
  coroutine_use_ =
      StartRoutine(CoMove(engine::Ref<engine::SceneObject>(Anchor(kMoveUse)), {0, card_position_y_using, 0},
                          duration_decided, std::move(after_rise), kMoveUse));
  StopMove(kMoveSelect);
  coroutine_select_ = StartRoutine(CoMove(engine::Ref<engine::SceneObject>(Anchor(kMoveSelect)), {0, 0, 0},
                                          duration_back, nullptr, kMoveSelect));
}

void BattleCardController::Cancel(BattleCardDelegate on_end) {
  StopMove(kMoveSelect);
  BattleObject::PlayBattleSE(world(), kSoundMove);
  coroutine_select_ = StartRoutine(CoMove(engine::Ref<engine::SceneObject>(Anchor(kMoveSelect)), {0, 0, 0},
                                          duration_back, std::move(on_end), kMoveSelect));
}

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

void BattleCardController::Pause() {
  if (state_ != State::Active) return;
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) timeline->Pause();
}

void BattleCardController::Resume() {
  if (state_ != State::Active) return;
  if (SkillTimelineObject* timeline = timeline_obj_.Get()) timeline->Resume();
}

void BattleCardController::FixedUpdate() {
  if (!BattleObject::IsBattleControlable(world())) return;
  if (state_ != State::CoolTimeWait) return;
  BattleCardView* view = View();
  const int c = cool_time_frame_cnt_;
  const int r = recovery_frame_;
  if (c >= r) {
    state_ = State::CoolTimeFinish;
    if (view != nullptr) {
      view->SetTimer(0, 1);
      view->SetCoolTime(false);
    }
    Finish(nullptr);
  } else {
    if (view != nullptr) view->SetTimer((r - c) / 60, 1.0f - static_cast<float>(c) / static_cast<float>(r));
    ++cool_time_frame_cnt_;
  }
}

void BattleCardController::Describe(engine::TypeBuilder<BattleCardController>& t) {
  using T = BattleCardController;
  t.Field("duration_decided", &T::duration_decided)
      .Field("duration_back", &T::duration_back)
      .Field("anime_curve", &T::anime_curve)
      .Field("card_position_y_using", &T::card_position_y_using)
      .Field("battle_card_view", &T::battle_card_view)
      .Field("item_timeline_root", &T::item_timeline_root);
}

}  // namespace game
