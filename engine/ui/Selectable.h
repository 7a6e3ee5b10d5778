#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class RectTransform;
class Text;

// A widget that can be pressed. It tints its target graphic (by default the
// graphic on its own object) with the normal, pressed or disabled colour.
// It is interactable when its own flag is on and no CanvasGroup above it
// switches interaction off.
class Selectable : public Component, public PointerHandler {
 public:
  static void Describe(TypeBuilder<Selectable>& t);
  bool interactable = true;
  Ref<Graphic> target_graphic;
  Color normal_color{1, 1, 1, 1};
  Color pressed_color{0.784f, 0.784f, 0.784f, 1};
  Color disabled_color{0.784f, 0.784f, 0.784f, 0.502f};

  void Awake() override;
  void OnDisable() override;

  bool IsInteractable() const;
  void SetInteractable(bool on);
  // The pointer is down on it and over it.
  bool IsPressed() const { return pointer_down_ && pointer_inside_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  void UpdateTint();
  Graphic* TargetGraphic() const;

 private:
  bool pointer_down_ = false;
  bool pointer_inside_ = false;
};

// A button: designer events for click and for the pointer's down, up, enter
// and exit. None of them runs while it is not interactable.
class Button : public Selectable {
 public:
  static void Describe(TypeBuilder<Button>& t);
  DesignerEvent on_click;
  DesignerEvent on_pointer_down;
  DesignerEvent on_pointer_up;
  DesignerEvent on_pointer_enter;
  DesignerEvent on_pointer_exit;

  // A click from code, as if tapped (only when interactable).
  void Click();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
};

class Toggle;

// At most one toggle of the group is on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
 public:
  static void Describe(TypeBuilder<ToggleGroup>& t);
  bool allow_switch_off = false;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t);
  bool AnyOn() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

// An on/off switch; a click flips it. graphic is shown while on.
class Toggle : public Selectable {
 public:
  static void Describe(TypeBuilder<Toggle>& t);
  bool is_on = false;
  Ref<SceneObject> graphic;
  Ref<ToggleGroup> group;
  DesignerEvent on_value_changed;

  void Awake() override;
  void OnDestroy() override;
  // Sets the value; listeners run when it changed and notify is set.
  void SetIsOn(bool on, bool notify = true);
  void AddValueListener(std::function<void(bool)> fn) { value_listeners_.push_back(std::move(fn)); }

  void OnPointerClick(const PointerEventData& e) override;

 private:
  void Show();
  std::vector<std::function<void(bool)>> value_listeners_;
};

// A value between min_value and max_value picked along the widget's long
// side (left to right by default); fill_rect and handle_rect follow it by
// their anchors.
class Slider : public Selectable {
 public:
  static void Describe(TypeBuilder<Slider>& t);
  enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Direction direction = Direction::LeftToRight;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  float value = 0;
  Ref<RectTransform> fill_rect;
  Ref<RectTransform> handle_rect;
  DesignerEvent on_value_changed;

  void Start() override;
  // Clamped (and rounded when whole_numbers); listeners run when it changed.
  void SetValue(float v, bool notify = true);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  void AddValueListener(std::function<void(float)> fn) { value_listeners_.push_back(std::move(fn)); }

  void OnPointerDown(const PointerEventData& e) override;
  bool WantsDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

 private:
  void SetFromScreen(Vec2 screen);
  void UpdateVisuals();
  std::vector<std::function<void(float)>> value_listeners_;
};

}  // namespace engine
