/*
 * Works out a widget's size and place from the rectangle above it and writes the place into the
 * object's local position. Size and reference point are computed afresh on each call, by walking
 * up to the nearest rectangle or canvas. layout_ref_ keeps the reference point last used, so that
 * Relayout can move a widget by the change in that point alone. laid_out_ records that a first
 * placement has happened; Awake and Relayout both branch on it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform* RectTransform::Of(SceneObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return r;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // SetAnchoredPosition called before waking has already set laid_out_, and its position is kept.
  if (!laid_out_) ApplyLayout();
}

RectTransform::ParentFrame RectTransform::Parent() const {
  for (SceneObject* p = object().parent(); p != nullptr; p = p->parent()) {
    // The rectangle is tried before the canvas. On an object with both, Size() still returns the
    // canvas size, but the rectangle's pivot is used.
    if (auto* r = p->GetComponent<RectTransform>()) return {r->Size(), r->pivot};
    if (auto* c = p->GetComponent<Canvas>()) return {c->Size(), {0.5f, 0.5f}};
  }
  return {UiSystem::Of(world()).DefaultCanvasSize(), {0.5f, 0.5f}};
}

Vec2 RectTransform::Size() const {
  if (auto* c = object().GetComponent<Canvas>()) return c->Size();
  const ParentFrame parent = Parent();
  return Mul(parent.size, anchor_max - anchor_min) + size_delta;
}

Rect RectTransform::LocalRect() const {
  const Vec2 s = Size();
  return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::ReferencePoint() const {
  const ParentFrame parent = Parent();
  // For a 640x960 parent with a centred pivot this is (-320, -480). Anchors (0, 1) to (1, 1) with
  // pivot (0.5, 1) then give the point (0, 480), the middle of the top edge.
  const Vec2 parent_min = Mul(parent.pivot, parent.size) * -1.0f;
  return parent_min + Mul(parent.size, Lerp(anchor_min, anchor_max, pivot));
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec2 ref = ReferencePoint();
  return Vec2{object().LocalPosition().x, object().LocalPosition().y} - ref;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  const Vec2 ref = ReferencePoint();
  object().SetLocalPositionX(ref.x + p.x);
  object().SetLocalPositionY(ref.y + p.y);
  layout_ref_ = ref;
  laid_out_ = true;
}

// Under a parent 640 wide with anchors 0 to 1, a width of 600 gives a size_delta.x of -40.
void RectTransform::SetSize(Vec2 size) { size_delta = size - Mul(Parent().size, anchor_max - anchor_min); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchor_min = min;
  anchor_max = max;
  Relayout();
}

void RectTransform::ApplyLayout() {
  laid_out_ = true;
  if (object().GetComponent<Canvas>() != nullptr) return;  // a canvas keeps its own transform
  layout_ref_ = ReferencePoint();
  object().SetLocalPositionX(layout_ref_.x + anchored_position.x);
  object().SetLocalPositionY(layout_ref_.y + anchored_position.y);
}

void RectTransform::Relayout() {
  if (!laid_out_) {
    ApplyLayout();
  } else if (object().GetComponent<Canvas>() == nullptr) {
    const Vec2 ref = ReferencePoint();
    // Adds only the shift: when the reference x goes from 100 to 130, a local x of 110 becomes
    // 140, so earlier moves and tweens survive.
    object().SetLocalPositionX(object().LocalPosition().x + ref.x - layout_ref_.x);
    object().SetLocalPositionY(object().LocalPosition().y + ref.y - layout_ref_.y);
    layout_ref_ = ref;
  }
  // Children not yet laid out are passed over; their own Awake places them.
  for (SceneObject* child : object().children())
    if (auto* r = child->GetComponent<RectTransform>(); r && r->laid_out_) r->Relayout();
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchor_min", &RectTransform::anchor_min)
      .Field("anchor_max", &RectTransform::anchor_max)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchored_position", &RectTransform::anchored_position)
      .Field("size_delta", &RectTransform::size_delta);
}

}  // namespace engine
