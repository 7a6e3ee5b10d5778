#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The one-line message popup of the battle: shown at its start position, it
// moves toward its end position and fades along designer curves over
// AnimationFrame + 1 controllable fixed steps, then hides itself. It freezes
// outside CONTROLABLE.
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

  void Play(const std::string& text);
  bool IsReady() const { return state_ == State::None; }

  void Awake() override;
  void FixedUpdate() override;

  const std::string& MessageText() const { return message_text_; }
  float Alpha() const { return alpha_; }
  State state() const { return state_; }
  int Cnt() const { return cnt_; }

 private:
  std::string message_text_;
  float alpha_ = 0;
  int cnt_ = 0;
  State state_ = State::None;
};

}  // namespace game
