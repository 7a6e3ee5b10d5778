#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/result/BattleResultWindow1.h"
#include "game/battle/result/BattleResultWindow2.h"

namespace testing_support {

// Taps the result window the running battle result shows (through its
// window-wide button), as a player does to go on; true when a tap was given.
inline bool TapResultWindow(engine::World& world) {
  game::BattleResultController* result = game::BattleResultController::Instance(world);
  if (result == nullptr) return false;
  using ResultState = game::BattleResultController::State;
  engine::Component* window = nullptr;
  if (result->state() == ResultState::Result1) window = result->Window1();
  if (result->state() == ResultState::Result2) window = result->Window2();
  if (window == nullptr || !window->object().activeInHierarchy()) return false;
  engine::Button* button = window->object().GetComponent<engine::Button>();
  if (button == nullptr) return false;
  button->Click();
  return true;
}

}  // namespace testing_support
