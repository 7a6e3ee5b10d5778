#pragma once
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
}

namespace game {

class DialogCreater_YesNo;

// The continue window: opened when the familiar was defeated (or the time ran
// out) while the player owns a continue item (1003). Continue spends one item
// in memory, restores the familiar and restarts the clock; retire, after a
// confirmation, runs the ordinary defeat. The buttons act only in
// Controllable. The template's animations drive it: the opening animation
// ends in WindowOpenFinish, event_on_continue_anime_finish and
// event_on_retire_finish start the closing animations, which end in
// OnFinishContinue and OnFinishRetire. The World's service while it lives.
class BattleContinueController : public engine::WorldService<BattleContinueController> {
 public:
  static void Describe(engine::TypeBuilder<BattleContinueController>& t);
  enum class State : int {
    None = 0,
    Controllable = 1,
    Continueing = 2,
    ContinueFinish = 3,
    Retire = 4,
    RetireFinish = 5
  };
  static constexpr int kContinueItemId = 1003;
  static constexpr int kSoundFruit = 1100;
  // The continue animation: the before count slides to the middle, then jumps.
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kJumpSeconds = 0.5f;

  // Opens the window from the built-in template "BattleContinue" with the
  // box counts of the three grades; nothing while a window exists or is
  // being opened.
  static void Create(engine::World& world, int box1, int box2, int box3);

  // ---- Designer fields ----
  engine::Ref<engine::Text> text_fruit_amount_before;  // "x" and the items owned before (its node jumps)
  engine::Ref<engine::Text> text_fruit_amount_after;   // "x" and the items owned after
  engine::Ref<engine::Text> text_box1_amount;          // "x" and the boxes of grade 1 picked up
  engine::Ref<engine::Text> text_box2_amount;
  engine::Ref<engine::Text> text_box3_amount;
  engine::Ref<engine::SceneObject> arrow_root;
  engine::Ref<engine::SceneObject> fruit_root_before;
  engine::Ref<engine::SceneObject> fruit_root_after;
  engine::Ref<engine::SceneObject> input_jammer;  // a full-window blocker of touches while shown
  engine::Curve jump_curve;                       // easing of the count's jump on 0..1
  engine::DesignerEvent event_on_continue_anime_finish;
  engine::DesignerEvent event_on_retire_finish;
  engine::Ref<DialogCreater_YesNo> dialog_cancel_confirm;  // the retire confirmation

  void SetData(int box1, int box2, int box3);
  void WindowOpenFinish();
  void OnButtonContinue();
  void OnButtonRetire();
  void OnCancelRetire();
  void OnDecideRetire();
  void OnFinishContinue();
  void OnFinishRetire();

  State state() const { return state_; }

  void Start() override;

 private:
  void SetJammer(bool on);
  void OnJumpEnd();

  State state_ = State::None;
  bool finished_ = false;  // a closing animation has handed back to the battle
};

}  // namespace game
