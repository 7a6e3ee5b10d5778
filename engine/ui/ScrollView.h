#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// Drags its content inside the viewport along the enabled axes and keeps
// the viewport covered: content smaller than the viewport sits at the top
// (and left). content must be a child of the viewport, unscaled and
// unrotated. Normalised positions: vertical 1 at the top, 0 at the bottom;
// horizontal 0 at the left, 1 at the right.
class ScrollView : public Component, public PointerHandler {
 public:
  static void Describe(TypeBuilder<ScrollView>& t);
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: the scroll view's own rectangle
  bool horizontal = false;
  bool vertical = true;

  void Awake() override;
  void Start() override;

  float VerticalNormalizedPosition() const;
  float HorizontalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  void SetHorizontalNormalizedPosition(float v);
  // Moves the content by a delta in viewport units (then clamped).
  void ScrollBy(Vec2 delta);
  // Pulls the content back inside its limits; listeners run if it moved.
  void Clamp();
  // The content's and the viewport's rectangles in viewport space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  void AddValueListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }

  bool WantsDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  void Notify();
  Vec2 drag_start_content_;
  Vec2 drag_start_pointer_;
  bool dragging_ = false;
  std::vector<std::function<void()>> listeners_;
};

// A long vertical list shown by a few reused items: only as many item objects
// exist as fit in the viewport plus one; scrolling moves them and binds each
// to the index it now shows. Items are made from item_template (a resource
// path) or by the factory, and sit top-down in the scroll view's content,
// item_height tall with spacing between them.
class RecyclingList : public Component {
 public:
  static void Describe(TypeBuilder<RecyclingList>& t);
  std::string item_template;
  float item_height = 100;
  float spacing = 0;

  void Start() override;
  void SetFactory(std::function<SceneObject*(SceneObject& parent)> factory) { factory_ = std::move(factory); }
  void SetBinder(std::function<void(SceneObject& item, int index)> binder) { binder_ = std::move(binder); }
  // Sets the number of entries; the content grows to hold them and every
  // shown item is bound again.
  void SetItemCount(int count);
  int ItemCount() const { return count_; }
  // The item showing an index, or null when it is not in view.
  SceneObject* ItemAt(int index) const;
  int PoolSize() const { return static_cast<int>(slots_.size()); }
  // Places and binds the items for the current scroll position.
  void Layout(bool rebind_all);

 private:
  SceneObject* MakeItem(SceneObject& parent);
  struct Slot {
    Ref<SceneObject> object;
    int index = -1;
  };
  std::vector<Slot> slots_;
  int count_ = 0;
  bool hooked_ = false;
  std::function<SceneObject*(SceneObject&)> factory_;
  std::function<void(SceneObject&, int)> binder_;
};

}  // namespace engine
