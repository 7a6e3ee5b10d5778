#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// The parts a battle button's display shares: a running mark, a timer with
// its text and gauge, a ban mark and the button itself. Each part may be
// absent; an operation on an absent part does nothing. The button kinds
// (magic, shield, card) decide what showing the timer or the ban mark does
// to the button.
class BattleTimerButtonView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleTimerButtonView>& t);
  engine::Ref<engine::Text> timer_text;
  engine::Ref<engine::SceneObject> timer_root;
  engine::Ref<engine::SceneObject> active_root;
  engine::Ref<engine::SceneObject> ban_root;
  engine::Ref<engine::Image> timer_gauge;
  engine::Ref<engine::Button> button;

  // Shows the running mark.
  void SetActive(bool on);
  // The whole seconds, two digits at least ("09"), and the gauge's fill.
  void SetTimer(int seconds, float fill);
  // The number in decimal; nothing without a text.
  static void SetText(engine::Text* text, int number);
  // Two digits at least, the sign before them ("07", "-07", "123").
  static std::string TwoDigits(int seconds);

  bool IsActiveShown() const;
  bool IsCoolTimeShown() const;  // the timer
  bool IsBanShown() const;

 protected:
  void ShowTimer(bool on);
  void ShowBan(bool on);
  // The button is interactable exactly when on is false.
  void LockButton(bool on);
};

}  // namespace game
