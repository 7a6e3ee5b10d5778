/*
 * Turns pointer events into pressed looks, clicks, toggled states and slider values. Selectable
 * keeps the down and inside flags and derives the tint from them and from IsInteractable; the
 * other widgets call its handlers first and then add their own effect. Toggle and Slider pass each
 * change through SetIsOn or SetValue, which store the value, update the visuals and only then
 * notify, with the designer event ahead of the code listeners. A ToggleGroup is joined in
 * Toggle::Awake and switches the other toggles off when one goes on.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ---- Selectable --------------------------------------------------------------

void Selectable::Awake() {
  if (!target_graphic) target_graphic.Reset(object().GetComponent<Graphic>());
  UpdateTint();
}

void Selectable::OnDisable() {
  // The Up or Exit of a touch may not arrive once the widget is disabled, and IsPressed would then
  // stay true.
  pointer_down_ = pointer_inside_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the widget's own object, so a CanvasGroup there counts too. Disabled groups
  // are ignored, and one blocking group anywhere on the way up is enough.
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

void Selectable::SetInteractable(bool on) {
  // Writing the field directly would leave the old tint in place until the next UpdateTint.
  interactable = on;
  UpdateTint();
}

Graphic* Selectable::TargetGraphic() const { return target_graphic.Get(); }

void Selectable::UpdateTint() {
  // Disabled wins over pressed, so a widget switched off in mid-press shows the disabled colour.
  if (Graphic* g = TargetGraphic())
    g->tint = !IsInteractable() ? disabled_color : IsPressed() ? pressed_color : normal_color;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  // Setting both flags makes the press show without relying on an earlier Enter.
  pointer_down_ = pointer_inside_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Not guarded by IsInteractable: a press must end even if the widget was switched off while it
  // was held.
  pointer_down_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointer_inside_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  // pointer_down_ stays set, so a touch that slides off and returns looks pressed again.
  pointer_inside_ = false;
  UpdateTint();
}

// ---- Button ------------------------------------------------------------------

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) on_click.Invoke(object());
}

void Button::OnPointerDown(const PointerEventData& e) {
  // The base handler runs first, so flags and tint are current when the event's handlers look at
  // the button.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) on_pointer_down.Invoke(object());
}

void Button::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (IsInteractable()) on_pointer_up.Invoke(object());
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnPointerEnter(const PointerEventData& e) {
  Selectable::OnPointerEnter(e);
  if (IsInteractable()) on_pointer_enter.Invoke(object());
}

void Button::OnPointerExit(const PointerEventData& e) {
  Selectable::OnPointerExit(e);
  if (IsInteractable()) on_pointer_exit.Invoke(object());
}

// ---- Toggle ------------------------------------------------------------------

void ToggleGroup::Register(Toggle* t) {
  // A toggle registered twice is kept once.
  for (const auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Entries whose toggle no longer exists are dropped in the same pass.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* t) {
  // Indexing is used because SetIsOn runs listeners, and one that registers a toggle may
  // reallocate the vector. Switching off does not call NotifyOn, so this does not recurse. The
  // others notify their listeners even when the toggle going on was set with notify false.
  for (std::size_t i = 0; i < toggles_.size(); ++i)
    if (Toggle* other = toggles_[i].Get(); other && other != t && other->is_on) other->SetIsOn(false);
}

bool ToggleGroup::AnyOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->is_on; });
}

void Toggle::Awake() {
  Selectable::Awake();
  if (ToggleGroup* g = group.Get()) g->Register(this);
  Show();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

void Toggle::Show() {
  if (SceneObject* g = graphic.Get()) g->SetActive(is_on);
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == is_on) return;
  // Stored before the group is told. Going from A to B, B is already on while A's listeners run,
  // so AnyOn holds throughout, and B's own listeners run last.
  is_on = on;
  if (on)
    if (ToggleGroup* g = group.Get()) g->NotifyOn(this);
  Show();
  if (!notify) return;
  // The event or a listener may destroy this toggle, so alive is tested before each call, and the
  // loop uses a copy in case listeners are added meanwhile.
  const Ref<Toggle> alive(this);
  on_value_changed.Invoke(object());
  const auto listeners = value_listeners_;
  for (const auto& fn : listeners) {
    if (!alive) return;
    fn(on);
  }
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // In a group that forbids switching off, clicking the toggle that is on does nothing. The rule
  // covers clicks only; SetIsOn(false) from code still works.
  if (is_on && group && !group->allow_switch_off) return;
  SetIsOn(!is_on);
}

// ---- Slider ------------------------------------------------------------------

void Slider::Start() {
  // Brings a value written straight into the field within range, without notifying. SetValue
  // returns early when nothing changes, so the visuals need their own call.
  SetValue(value, false);
  UpdateVisuals();
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs ordered bounds, and min_value may be the larger one on a reversed slider. NaN
  // is replaced first because it would pass through the clamp.
  const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  // Small drags that round to the same whole number stop here, so listeners do not run for them.
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (!notify) return;
  const Ref<Slider> alive(this);
  on_value_changed.Invoke(object());
  const auto listeners = value_listeners_;
  for (const auto& fn : listeners) {
    if (!alive) return;
    fn(v);
  }
}

float Slider::NormalizedValue() const {
  if (max_value == min_value) return 0;
  // Works for reversed ranges too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. Equal
  // bounds were handled above to avoid dividing by zero.
  return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_value + (max_value - min_value) * t); }

void Slider::SetFromScreen(Vec2 screen) {
  const RectTransform* r = object().GetComponent<RectTransform>();
  const auto local = UiSystem::Of(world()).ScreenToLocal(object(), screen);
  if (r == nullptr || !local) return;
  const Rect rect = r->LocalRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? rect.width : rect.height;
  if (!(length > 0)) return;
  // Local coordinates are centred on the pivot, so the rectangle's low edge is subtracted. At a
  // width of 200 with a middle pivot, a local x of 50 gives (50 + 100) / 200 = 0.75, or 0.25 when
  // running right to left.
  float t = horizontal ? (local->x - rect.x) / length : (local->y - rect.y) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  // The fill stretches from the starting edge to the value. The handle's two anchors meet on the
  // slider's axis and span the full range across it. Right to left at 0.25, the fill covers 0.75
  // to 1 and the handle sits at 0.75.
  Vec2 fmin{0, 0}, fmax{1, 1}, hmin, hmax;
  switch (direction) {
    case Direction::LeftToRight:
      fmax.x = t;
      hmin = {t, 0};
      hmax = {t, 1};
      break;
    case Direction::RightToLeft:
      fmin.x = 1 - t;
      hmin = {1 - t, 0};
      hmax = {1 - t, 1};
      break;
    case Direction::BottomToTop:
      fmax.y = t;
      hmin = {0, t};
      hmax = {1, t};
      break;
    case Direction::TopToBottom:
      fmin.y = 1 - t;
      hmin = {0, 1 - t};
      hmax = {1, 1 - t};
      break;
  }
  if (RectTransform* f = fill_rect.Get()) f->SetAnchors(fmin, fmax);
  if (RectTransform* h = handle_rect.Get()) h->SetAnchors(hmin, hmax);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A press alone moves the value to the touched point, before any drag begins.
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  // Uses the absolute position, so a drag that leaves the widget holds the value at the nearer
  // end.
  if (IsInteractable()) SetFromScreen(e.position);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) {
  t.Field("allow_switch_off", &ToggleGroup::allow_switch_off);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("target_graphic", &Selectable::target_graphic)
      .Field("normal_color", &Selectable::normal_color)
      .Field("pressed_color", &Selectable::pressed_color)
      .Field("disabled_color", &Selectable::disabled_color);
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Base<Selectable>()
      .Field("on_click", &Button::on_click)
      .Field("on_pointer_down", &Button::on_pointer_down)
      .Field("on_pointer_up", &Button::on_pointer_up)
      .Field("on_pointer_enter", &Button::on_pointer_enter)
      .Field("on_pointer_exit", &Button::on_pointer_exit)
      .Action("Click", &Button::Click);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  // SetIsOn is wrapped in a lambda because a default argument is not part of a member function's
  // type; the action takes one bool and notifies.
  t.Base<Selectable>()
      .Field("is_on", &Toggle::is_on)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("on_value_changed", &Toggle::on_value_changed)
      .Action("SetIsOn", [](Toggle& toggle, bool on) { toggle.SetIsOn(on); });
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Selectable>()
      .Field("direction", &Slider::direction)
      .Field("min_value", &Slider::min_value)
      .Field("max_value", &Slider::max_value)
      .Field("whole_numbers", &Slider::whole_numbers)
      .Field("value", &Slider::value)
      .Field("fill_rect", &Slider::fill_rect)
      .Field("handle_rect", &Slider::handle_rect)
      .Field("on_value_changed", &Slider::on_value_changed);
}

}  // namespace engine
