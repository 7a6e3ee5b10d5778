#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// The rectangle of a widget inside its parent's rectangle, in canvas units.
// Anchors (0..1 of the parent's size) fix where the corners sit; the size is
// the parent's size times (anchor_max - anchor_min) plus size_delta, worked
// out whenever it is asked, so stretched widgets follow their parent. The
// object's local position places the pivot: on waking it is set to the
// anchors' reference point plus anchored_position, and from then on the local
// position is the live value (moves and tweens change it). Relayout keeps a
// widget's offset from its reference point when anchors or the parent change.
//
// A widget whose ancestors have no rectangle sits in the default canvas
// (the screen at the 640x960 reference, matched by width), centred.
class RectTransform : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};  // designer placement; see the class comment
  Vec2 size_delta{100, 100};

  // The object's rectangle, made when missing.
  static RectTransform* Of(SceneObject& object);

  void Awake() override;

  // Width and height in canvas units (a canvas's own rectangle is its canvas size).
  Vec2 Size() const;
  // The rectangle in the object's own space, around its pivot.
  Rect LocalRect() const;
  // The pivot's offset from the anchors' reference point.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Sets size_delta so that the size becomes this.
  void SetSize(Vec2 size);
  // New anchors; the widget and its descendants are laid out again.
  void SetAnchors(Vec2 min, Vec2 max);
  // Places the pivot at the reference point plus anchored_position.
  void ApplyLayout();
  // Keeps the current offset from the reference point while the reference
  // point moves (new anchors, a new parent, a resized canvas), for this
  // widget and every widget below it.
  void Relayout();

  // The rectangle and pivot this widget is laid out in.
  struct ParentFrame {
    Vec2 size;
    Vec2 pivot;
  };
  ParentFrame Parent() const;

 private:
  Vec2 ReferencePoint() const;
  bool laid_out_ = false;
  Vec2 layout_ref_{};
};

}  // namespace engine
