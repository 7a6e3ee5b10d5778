#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

// The one-line message popup of the battle: shown at its start position, it
// moves toward its end position and fades along designer curves over
// AnimationFrame + 1 controllable fixed steps, then hides itself. It freezes
// outside CONTROLABLE. The line goes to the message text widget, the opacity
// to the canvas group (each skipped when absent).
class BattlePopup : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattlePopup>& t);
  enum class State : int { None = 0, Playing = 1 };

  // Designer fields.
  engine::Vec3 default_pos_y{};
  engine::Vec3 finish_pos_y{};
  int animation_frame = 60;
  engine::Curve alpha_curve;
  engine::Curve position_curve;
  engine::Ref<engine::Text> message_text;
  engine::Ref<engine::CanvasGroup> canvas_group_target;

  void Play(const std::string& text);
  bool IsReady() const { return state_ == State::None; }
  // The frame whose fixed step ended the last showing (-1 before any).
  std::int64_t IdleFrame() const { return idle_frame_; }

  void Awake() override;
  void FixedUpdate() override;

  const std::string& MessageText() const { return message_text_; }
  // Opacity along the alpha curve (also the canvas group's alpha).
  float Alpha() const { return alpha_; }
  State state() const { return state_; }
  int Cnt() const { return cnt_; }

 private:
  void SetAlpha(float alpha);

  std::string message_text_;
  float alpha_ = 0;
  int cnt_ = 0;
  State state_ = State::None;
  std::int64_t idle_frame_ = -1;
};

}  // namespace game
