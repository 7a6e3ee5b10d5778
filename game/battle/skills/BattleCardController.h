#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

struct MstBattleItem;
struct MstItem;
class BattleCardView;
class BattlePlayerController;
class BattleTsukaimaObject;
class SkillTimelineObject;

// One battle-item card of the row. A chosen card rises (wall-clock time, so
// it goes on while the game is paused), plays its item's timeline ("BattleItem"
// and the six-digit battle item id) for the familiar and, for a Skill card,
// runs the familiar's skill; when the item ends it cools (fixed steps in
// CONTROLABLE), returns to the row and can be chosen again while uses are
// left. An Equip card gives its buff when the row is set up and stays marked
// in use; a card without uses shows the ban mark.
//
// A missing MstBattleItem row leaves the card without uses (logged). A
// timeline that cannot be loaded, or arrives without its SkillTimelineObject
// (logged), ends the use at once, so the card cools.
class BattleCardController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleCardController>& t);
  enum class SelectableState : int { None = 0, Select = 1 };
  enum class State : int {
    None = 0,
    Select = 1,
    Active = 2,
    CoolTimeWait = 3,
    Nothing = 4,
    CoolTimeFinish = 5
  };
  using BattleCardDelegate = std::function<void(BattleCardController&)>;
  static constexpr int kTutorialAmount = 9;

  // Designer fields.
  float duration_decided = 0.25f;  // seconds (wall clock) of a chosen card's rise
  float duration_back = 0.25f;     // seconds (wall clock) of every return
  engine::Curve anime_curve;       // easing of every movement, on 0..1
  float card_position_y_using = 80;
  engine::Ref<BattleCardView> battle_card_view;
  engine::Ref<engine::SceneObject> item_timeline_root;

  void Initialize(BattlePlayerController& player, int slot);
  // Shows or hides the view and this object.
  void SetActive(bool on);
  void SetBasePosition(engine::Vec3 p);
  void SetRotate(engine::Vec3 euler);

  bool IsAbleToDecide() const;
  // The rise; at its end Begin, then on_end.
  void Decide(BattleCardDelegate on_end);
  // The selection anchor returns; then on_end.
  void Cancel(BattleCardDelegate on_end);
  // The card is announced and, unless it is an Equip card, used once.
  void Begin();
  // The item's timeline or skill has ended: the cool time starts.
  void FinishItem();
  // The use anchor returns; then the card waits in the row again (or, used
  // up, shows the ban mark).
  void Finish(BattleCardDelegate on_end);
  void SetFinishEvent(BattleCardDelegate on_finish) { finish_callback_ = std::move(on_finish); }
  void Pause();
  void Resume();

  void FixedUpdate() override;

  SelectableState stateSelectable() const { return state_selectable_; }
  State state() const { return state_; }
  void SetState(State s) { state_ = s; }
  int Amount() const { return amount_; }
  int UseCount() const { return use_count_; }
  int Slot() const { return slot_; }
  const MstBattleItem* MstBattleItemRow() const { return mst_battle_item_; }
  const MstItem* MstItemRow() const { return mst_item_; }
  BattleCardView* View() const { return battle_card_view.Get(); }
  SkillTimelineObject* TimelineObj() const;
  int CoolTimeFrameCnt() const { return cool_time_frame_cnt_; }
  int RecoveryFrame() const { return recovery_frame_; }

 private:
  engine::Routine CoMove(engine::Ref<engine::SceneObject> anchor, engine::Vec3 end, float duration,
                         BattleCardDelegate on_end, int which);
  engine::Routine CoItem();
  void StopMove(int which);
  engine::SceneObject* Anchor(int which) const;

  const MstBattleItem* mst_battle_item_ = nullptr;
  const MstItem* mst_item_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  engine::Ref<BattlePlayerController> player_;
  BattleCardDelegate finish_callback_;
  engine::Ref<SkillTimelineObject> timeline_obj_;
  engine::RoutineId coroutine_select_ = 0;
  engine::RoutineId coroutine_use_ = 0;
  SelectableState state_selectable_ = SelectableState::None;
  State state_ = State::None;
  int amount_ = 0;
  int use_count_ = 0;
  int slot_ = 0;
  int cool_time_frame_cnt_ = 0;
  int recovery_frame_ = 0;
  bool load_finished_ = false;
};

}  // namespace game
