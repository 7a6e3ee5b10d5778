#pragma once
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace game {

class DialogCreater_YesNo;

// The continue window: opened when the familiar was defeated (or the time ran
// out) while the player owns a continue item (1003). Continue spends one item
// in memory, restores the familiar and restarts the clock; retire, after a
// confirmation, runs the ordinary defeat. The buttons act only in
// Controllable. The World's service while it lives.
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

  // Opens the window from the built-in template "BattleContinue" with the
  // box counts of the three grades; nothing while a window exists or is
  // being opened.
  static void Create(engine::World& world, int box1, int box2, int box3);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> arrow_root;
  engine::Ref<engine::SceneObject> fruit_root_before;
  engine::Ref<engine::SceneObject> fruit_root_after;
  engine::Ref<engine::SceneObject> text_fruit_amount_before;  // the node of the before count (it jumps)
  engine::Ref<engine::SceneObject> input_jammer;
  engine::Curve jump_curve;
  engine::Ref<DialogCreater_YesNo> dialog_cancel_confirm;  // the retire confirmation
  float open_seconds = 0.5f;                               // length of the opening animation
  float close_seconds = 0.5f;                              // length of the closing animations

  void SetData(int box1, int box2, int box3);
  void WindowOpenFinish();
  void OnButtonContinue();
  void OnButtonRetire();
  void OnCancelRetire();
  void OnDecideRetire();
  void OnFinishContinue();
  void OnFinishRetire();

  State state() const { return state_; }
  const std::string& TextFruitAmountBefore() const { return text_before_; }
  const std::string& TextFruitAmountAfter() const { return text_after_; }
  const std::string& TextBoxAmount(int grade) const;

  void Start() override;

 private:
  engine::Routine CoOpen();
  engine::Routine CoContinueMove();
  engine::Routine CoContinueJump();
  engine::Routine CoClose(bool continued);
  void SetJammer(bool on);

  State state_ = State::None;
  std::string text_before_ = "x0";
  std::string text_after_ = "x0";
  std::string text_box_[3] = {"x0", "x0", "x0"};
};

}  // namespace game
