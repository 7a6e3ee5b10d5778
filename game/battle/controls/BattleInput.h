#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class CanvasScaler;
}

namespace game {

// The battle's one finger: a small touch state machine run on every rendered
// frame in every battle state, and the touch positions in battle coordinates
// (the battle canvas's reference units, origin at the screen's centre, y
// upwards). The battle scene's service while it lives.
class BattleInput : public engine::WorldService<BattleInput> {
 public:
  static void Describe(engine::TypeBuilder<BattleInput>& t);
  enum class STATE : int { NONE = 0, PUSH = 1, HOLD = 2, PULL = 3, PINCH = 4 };
  // A touch starts only where its converted Y (downwards, see
  // ScreenToInGamePos) is below this line; the band beneath keeps the buttons.
  static constexpr float kPushAreaY = 396.0f;
  static constexpr int kTouchMax = 2;

  // Designer: the canvas whose reference resolution is the battle's design
  // size. Without one the reference is 720 x 1280 (logged once at start).
  engine::Ref<engine::CanvasScaler> canvas_rect;

  STATE state() const { return state_; }
  bool isFree() const { return state_ == STATE::NONE; }
  bool isPush() const { return state_ == STATE::PUSH; }
  bool isHold() const { return state_ == STATE::HOLD; }
  bool isPull() const { return state_ == STATE::PULL; }
  bool isPinch() const { return state_ == STATE::PINCH; }

  // The stored position of touch 0 or 1; any other id is a logged error and
  // reads 0.
  float getX(int id) const;
  float getY(int id) const;
  engine::Vec3 getVec(int id) const;

  // Exactly one touch is on the screen.
  bool isDown() const;
  // One touch is down and it began in the touch area: a touch that began in
  // the band below, or on a button of the screen (pause, magic, shield, a
  // card), never counts, wherever it moves: it is the button's alone.
  bool isPushArea() const;
  // The touch-area conversion: X = k (tx - Rx/2), Y = k (Ry/2 - ty) with
  // k = W / Rx. The centre offset is in reference units while the position
  // is in pixels; the area line was placed against exactly this mix.
  engine::Vec3 ScreenToInGamePos(engine::Vec3 screen) const;
  void resetPosition();
  // 1.5 / (H / W) on screens wider than 2:3, else 1.
  float GetCorrectRatio() const;

  // The design size used for the conversions.
  engine::Vec2 ReferenceResolution() const;

  // Switches multi-touch off and resets the positions.
  void Start() override;
  // The touch state machine.
  void Update() override;

 private:
  void TakePositions();
  bool ValidId(int id) const;
  void NoteTouchStart();
  // Whether a touch at this screen point lands on a widget that handles
  // touches (a button) of a canvas.
  bool OnButton(engine::Vec2 screen) const;

  STATE state_ = STATE::NONE;
  std::array<float, kTouchMax> x_{};
  std::array<float, kTouchMax> y_{};
  std::array<engine::Vec3, kTouchMax> vec_{};
  // Where the first listed touch began (screen pixels) and its id.
  engine::Vec2 start_position_{};
  int start_id_ = -1;
  bool start_on_button_ = false;
};

}  // namespace game
