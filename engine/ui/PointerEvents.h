#pragma once
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// What a pointer event tells its handlers. Positions are screen pixels.
struct PointerEventData {
  int pointer_id = 0;
  Vec2 position;
  Vec2 press_position;
  Vec2 delta;                           // since the previous event of this pointer
  SceneObject* press_object = nullptr;  // the object that took the press
  bool dragging = false;
};

// Implemented by components that take pointer events. The event system finds
// the topmost graphic under a touch and gives the events to the nearest
// object, from that graphic's object upwards, that has an enabled handler:
// every enabled handler on that object receives them, in component order.
// A touch gives Enter and Down when it begins; Exit and Enter when it leaves
// and comes back; Up when it lifts, then Click if it lifts over the pressed
// object and no other object took a drag, then Exit. Drags go to the nearest
// handler that wants them, once the touch has moved 10 pixels.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
