#include "game/battle/skills/BattleCardController.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MstBattleRecords.h"

namespace game {

namespace {
constexpr int kSoundMove = 1065;
constexpr int kSoundDecide = 1066;
constexpr int kMoveSelect = 0;
constexpr int kMoveUse = 1;
}  // namespace

SkillTimelineObject* BattleCardController::TimelineObj() const { return timeline_obj_.Get(); }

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
