#pragma once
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

// The magic button's display: the running mark, the cool-time timer with its
// gauge, and the ban mark. Each part may be absent; an operation on an absent
// part does nothing.
class BattleMagicView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicView>& t);
  engine::Ref<engine::Text> timer_text;
  engine::Ref<engine::SceneObject> timer_root;
  engine::Ref<engine::SceneObject> active_root;
  engine::Ref<engine::SceneObject> ban_root;
  engine::Ref<engine::Image> timer_gauge;
  engine::Ref<engine::Button> button;

  // Shows the running mark.
  void SetActive(bool on);
  // Shows the timer; the button is interactable exactly when not cooling.
  void SetCoolTime(bool on);
  // Shows the ban mark; the button is interactable exactly when usable.
  void SetCanNotUse(bool on);
  // The whole seconds, two digits at least ("09"), and the gauge's fill.
  void SetTimer(int seconds, float fill);
  // The number in decimal; nothing without a text.
  static void SetText(engine::Text* text, int number);

  bool IsActiveShown() const;
  bool IsCoolTimeShown() const;
  bool IsBanShown() const;
};

}  // namespace game
