#include "game/battle/controls/BattleInput.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
constexpr engine::Vec2 kFallbackReference{720, 1280};
}  // namespace

engine::Vec2 BattleInput::ReferenceResolution() const {
  const engine::CanvasScaler* scaler = canvas_rect.Get();
  if (scaler == nullptr || scaler->reference_resolution.x <= 0 || scaler->reference_resolution.y <= 0)
    return kFallbackReference;
  return scaler->reference_resolution;
}

bool BattleInput::ValidId(int id) const {
  if (id >= 0 && id < kTouchMax) return true;
  world().log().Error("BattleInput: touch id " + std::to_string(id) + " is not 0 or 1");
  return false;
}

float BattleInput::getX(int id) const { return ValidId(id) ? x_[static_cast<std::size_t>(id)] : 0.0f; }

float BattleInput::getY(int id) const { return ValidId(id) ? y_[static_cast<std::size_t>(id)] : 0.0f; }

engine::Vec3 BattleInput::getVec(int id) const {
  return ValidId(id) ? vec_[static_cast<std::size_t>(id)] : engine::Vec3{};
}

bool BattleInput::isDown() const { return engine::Input::Of(world()).touchCount() == 1; }

bool BattleInput::isPushArea() const {
  if (!isDown()) return false;
  const engine::Touch& touch = engine::Input::Of(world()).GetTouch(0);
  const bool started = touch.id == start_id_;
  if (started && start_on_button_) return false;
  const engine::Vec2 p = started ? start_position_ : touch.position;
  return ScreenToInGamePos({p.x, p.y, 0}).y < kPushAreaY;
}

bool BattleInput::OnButton(engine::Vec2 screen) const {
  const engine::Graphic* hit = engine::UiSystem::Of(world()).Raycast(screen);
  for (const engine::SceneObject* o = hit != nullptr ? &hit->object() : nullptr; o != nullptr;
       o = o->parent())
    for (const auto& c : o->components())
      if (!c->IsBeingDestroyed() && c->enabled() &&
          dynamic_cast<const engine::PointerHandler*>(c.get()) != nullptr)
        return true;
  return false;
}

void BattleInput::NoteTouchStart() {
  const engine::Input& input = engine::Input::Of(world());
  if (input.touchCount() == 0) {
    start_id_ = -1;
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began || touch.id != start_id_) {
    start_id_ = touch.id;
    start_position_ = touch.position;
    // Looked up once per touch: a touch that begins on a button stays the button's.
    start_on_button_ = OnButton(touch.position);
  }
}

engine::Vec3 BattleInput::ScreenToInGamePos(engine::Vec3 screen) const {
  const engine::Vec2 ref = ReferenceResolution();
  const float k = static_cast<float>(engine::Input::Of(world()).screen_width()) / ref.x;
  return {k * (screen.x - ref.x / 2.0f), k * (ref.y / 2.0f - screen.y), 0};
}

void BattleInput::resetPosition() {
  x_.fill(0);
  y_.fill(0);
}

float BattleInput::GetCorrectRatio() const {
  const engine::Input& input = engine::Input::Of(world());
  const float w = static_cast<float>(input.screen_width());
  const float h = static_cast<float>(input.screen_height());
  if (w / h > 0.6666667f) return 1.5f / (h / w);
  return 1.0f;
}

void BattleInput::Start() {
  // One finger: further touches are held back by the input.
  engine::Input::Of(world()).SetMultiTouchEnabled(false);
  if (canvas_rect.Get() == nullptr)
    world().log().Error("BattleInput on '" + object().Path() +
                        "': no canvas_rect; the reference resolution is 720 x 1280");
  resetPosition();
}

// Both axes use the width ratio: the battle canvas is fitted to the width.
void BattleInput::TakePositions() {
  const engine::Input& input = engine::Input::Of(world());
  const float w = static_cast<float>(input.screen_width());
  const float h = static_cast<float>(input.screen_height());
  const float ratio = ReferenceResolution().x / w;
  const int n = std::min(input.touchCount(), kTouchMax);
  for (int i = 0; i < n; ++i) {
    const engine::Vec2 p = input.GetTouch(i).position;
    x_[static_cast<std::size_t>(i)] = (p.x - 0.5f * w) * ratio;
    y_[static_cast<std::size_t>(i)] = (p.y - 0.5f * h) * ratio;
  }
}

void BattleInput::Update() {
  NoteTouchStart();
  switch (state_) {
    case STATE::NONE:
      if (isDown() && isPushArea()) {
        TakePositions();
        state_ = STATE::PUSH;
      }
      break;
    case STATE::PUSH:
      // A touch of one rendered frame never shows PULL.
      if (isDown()) {
        TakePositions();
        state_ = STATE::HOLD;
      } else {
        state_ = STATE::NONE;
      }
      break;
    case STATE::HOLD:
      // The area is not tested again: a held touch may wander anywhere.
      TakePositions();
      if (!isDown()) state_ = STATE::PULL;
      break;
    case STATE::PULL:
      if (isDown() && isPushArea()) {
        TakePositions();
        state_ = STATE::PUSH;
      } else {
        state_ = STATE::NONE;
      }
      break;
    default:
      break;
  }
  // Without a touch nothing is refreshed: the last taken position stays.
  const int n = std::min(engine::Input::Of(world()).touchCount(), kTouchMax);
  for (int i = 0; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    vec_[s] = {x_[s], y_[s], 0};
  }
}

void BattleInput::Describe(engine::TypeBuilder<BattleInput>& t) {
  t.Field("canvas_rect", &BattleInput::canvas_rect);
}

}  // namespace game
