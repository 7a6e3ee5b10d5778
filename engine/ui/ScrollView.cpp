/*
 * Scrolls a content rectangle inside a viewport and fills long lists from a small pool of items.
 * ScrollView moves the content by writing its local position, whether the change comes from a
 * drag, ScrollBy or a normalised position, then Clamp corrects it and Notify tells the listeners.
 * RecyclingList hooks itself in as such a listener, so each scroll leads to Layout, which works
 * out the first visible index and moves and binds the pooled items. Y grows upwards here, so the
 * top of the content is its yMax and later items have lower positions.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ---- ScrollView --------------------------------------------------------------

void ScrollView::Awake() {
  // A viewport set by the designer is kept; otherwise the object's own rectangle serves, and is
  // added if missing.
  if (!viewport) viewport.Reset(RectTransform::Of(object()));
}

void ScrollView::Start() { Clamp(); }

Rect ScrollView::ViewBounds() const {
  const RectTransform* v = viewport.Get();
  return v ? v->LocalRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
  const RectTransform* c = content.Get();
  if (c == nullptr) return {};
  Rect r = c->LocalRect();
  r.x += c->object().LocalPosition().x;
  r.y += c->object().LocalPosition().y;
  return r;
}

namespace {
// How far the content must move along one axis to cover the view; content
// that fits is aligned to the view's start edge (top for vertical, where
// start is the high edge).
float CoverOffset(float cmin, float cmax, float vmin, float vmax, bool start_is_high) {
  // Content that fits must be handled first: past this line the content is longer than the view,
  // so at most one of its edges can lie inside it. With a view of 0 to 100, content at -150 to 50
  // leaves a gap at the high end and moves by 50.
  if (cmax - cmin <= vmax - vmin) return start_is_high ? vmax - cmax : vmin - cmin;
  if (cmax < vmax) return vmax - cmax;
  if (cmin > vmin) return vmin - cmin;
  return 0;
}
}  // namespace

void ScrollView::Clamp() {
  RectTransform* c = content.Get();
  if (c == nullptr || !viewport) return;
  const Rect cb = ContentBounds(), vb = ViewBounds();
  Vec2 d{};
  if (horizontal) d.x = CoverOffset(cb.x, cb.xMax(), vb.x, vb.xMax(), false);
  if (vertical) d.y = CoverOffset(cb.y, cb.yMax(), vb.y, vb.yMax(), true);
  // Returning when nothing moved keeps listeners from running for a clamp without effect.
  if (d.x == 0 && d.y == 0) return;
  c->object().SetLocalPositionX(c->object().LocalPosition().x + d.x);
  c->object().SetLocalPositionY(c->object().LocalPosition().y + d.y);
  Notify();
}

float ScrollView::VerticalNormalizedPosition() const {
  const Rect cb = ContentBounds(), vb = ViewBounds();
  const float range = cb.height - vb.height;
  // Content that fits counts as being at the top. The negated test also catches NaN, and the
  // division below needs a range above zero.
  if (!(range > 0)) return 1;
  return std::clamp((vb.y - cb.y) / range, 0.0f, 1.0f);
}

float ScrollView::HorizontalNormalizedPosition() const {
  const Rect cb = ContentBounds(), vb = ViewBounds();
  const float range = cb.width - vb.width;
  if (!(range > 0)) return 0;
  return std::clamp((vb.x - cb.x) / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Rect cb = ContentBounds(), vb = ViewBounds();
  const float range = std::max(0.0f, cb.height - vb.height);
  // With content 1000 high and a view of 400 the range is 600, so 0.25 puts the content's bottom
  // 150 below the view's bottom. At 1 it lies 600 below, which brings the two tops together.
  const float target_min = vb.y - std::clamp(v, 0.0f, 1.0f) * range;
  c->object().SetLocalPositionY(c->object().LocalPosition().y + target_min - cb.y);
  Clamp();
  Notify();
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Rect cb = ContentBounds(), vb = ViewBounds();
  const float range = std::max(0.0f, cb.width - vb.width);
  const float target_min = vb.x - std::clamp(v, 0.0f, 1.0f) * range;
  c->object().SetLocalPositionX(c->object().LocalPosition().x + target_min - cb.x);
  Clamp();
  Notify();
}

void ScrollView::ScrollBy(Vec2 delta) {
  RectTransform* c = content.Get();
  // The axis flags are tested one by one, so a delta along a disabled axis is dropped.
  if (c == nullptr) return;
  if (horizontal) c->object().SetLocalPositionX(c->object().LocalPosition().x + delta.x);
  if (vertical) c->object().SetLocalPositionY(c->object().LocalPosition().y + delta.y);
  Clamp();
  Notify();
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = viewport.Get();
  if (c == nullptr || v == nullptr) return;
  // The pointer is measured in the viewport's space, which stays still while the content moves. If
  // the conversion fails, dragging_ is not set here and no new start point is stored.
  const auto p = UiSystem::Of(world()).ScreenToLocal(v->object(), e.position);
  if (!p) return;
  dragging_ = true;
  drag_start_pointer_ = *p;
  drag_start_content_ = {c->object().LocalPosition().x, c->object().LocalPosition().y};
}

void ScrollView::OnDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = viewport.Get();
  if (!dragging_ || c == nullptr || v == nullptr) return;
  const auto p = UiSystem::Of(world()).ScreenToLocal(v->object(), e.position);
  if (!p) return;
  // The offset is taken from the start of the drag, not from the previous event, so clamped
  // movement does not add up. A pointer that went past the limit must come back by the same
  // distance before the content follows again.
  const Vec2 d = *p - drag_start_pointer_;
  if (horizontal) c->object().SetLocalPositionX(drag_start_content_.x + d.x);
  if (vertical) c->object().SetLocalPositionY(drag_start_content_.y + d.y);
  Clamp();
  Notify();
}

void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::Notify() {
  // A listener may destroy this view, so alive is tested before each call. The loop runs over a
  // copy, because a listener that adds another would otherwise invalidate the iteration.
  const Ref<ScrollView> alive(this);
  const auto listeners = listeners_;
  for (const auto& fn : listeners) {
    if (!alive) return;
    fn();
  }
}

// ---- RecyclingList -------------------------------------------------------------

void RecyclingList::Start() {
  // hooked_ prevents a second listener if Start runs again. The listener holds a Ref and not a
  // plain pointer, since the scroll view may outlive the list.
  if (!hooked_) {
    if (auto* sv = object().GetComponent<ScrollView>()) {
      const Ref<RecyclingList> self(this);
      sv->AddValueListener([self] {
        if (RecyclingList* list = self.Get()) list->Layout(false);
      });
      hooked_ = true;
    } else {
      world().log().Error("RecyclingList on '" + object().Path() + "' needs a ScrollView on the same object");
    }
  }
  // Binds even items whose index is unchanged: SetBinder binds nothing by itself, so a binder set
  // after SetItemCount but before Start gets its first calls here.
  Layout(true);
}

void RecyclingList::SetItemCount(int count) {
  count_ = std::max(0, count);
  auto* sv = object().GetComponent<ScrollView>();
  if (sv != nullptr)
    if (RectTransform* c = sv->content.Get()) {
      const float stride = item_height + spacing;
      // The last item has no spacing after it: 3 items of height 100 with spacing 10 need 110 * 3
      // - 10 = 320. The width is left as it was.
      c->SetSize({c->Size().x, count_ > 0 ? stride * static_cast<float>(count_) - spacing : 0.0f});
      // A shorter content may now end above the view's bottom, so it is pulled back before the
      // items are placed.
      sv->Clamp();
    }
  Layout(true);
}

SceneObject* RecyclingList::ItemAt(int index) const {
  for (const Slot& s : slots_)
    if (s.index == index && s.object) return s.object.Get();
  return nullptr;
}

SceneObject* RecyclingList::MakeItem(SceneObject& parent) {
  // The factory takes precedence over the template. A null result from either makes Layout stop
  // growing the pool until its next run.
  if (factory_) return factory_(parent);
  if (item_template.empty()) {
    world().log().Error("RecyclingList on '" + object().Path() + "' has no item template and no factory");
    return nullptr;
  }
  auto tmpl = world().resources().LoadTemplate(item_template);
  if (!tmpl) return nullptr;  // logged by the resources
  return world().Instantiate(*tmpl, &parent);
}

void RecyclingList::Layout(bool rebind_all) {
  auto* sv = object().GetComponent<ScrollView>();
  RectTransform* content = sv ? sv->content.Get() : nullptr;
  if (content == nullptr) return;
  const float stride = item_height + spacing;
  // The stride divides below, so zero, negative or NaN values end here.
  if (!(stride > 0)) return;
  const Rect cb = sv->ContentBounds(), vb = sv->ViewBounds();
  const float scrolled = std::max(0.0f, cb.yMax() - vb.yMax());
  // With a stride of 110 and the content's top 250 above the view's top, first is 2. A view 400
  // high needs 4 items plus 1 for the partly hidden row, so five slots show indices 2 to 6.
  const int first = static_cast<int>(std::floor(scrolled / stride));
  const int pool = std::min(count_, static_cast<int>(std::ceil(vb.height / stride)) + 1);
  while (static_cast<int>(slots_.size()) < pool) {
    SceneObject* item = MakeItem(content->object());
    if (item == nullptr) break;
    slots_.push_back({Ref<SceneObject>(item), -1});
  }
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    Slot& slot = slots_[k];
    SceneObject* item = slot.object.Get();
    if (item == nullptr) continue;
    const int index = first + static_cast<int>(k);
    // The pool does not shrink; slots past the end of the list are hidden and lose their index, so
    // they are bound again when they return.
    if (index >= count_) {
      item->SetActive(false);
      slot.index = -1;
      continue;
    }
    item->SetActive(true);
    RectTransform* r = RectTransform::Of(*item);
    r->anchor_min = {0, 1};
    r->anchor_max = {1, 1};
    r->pivot = {0.5f, 1};
    r->size_delta.y = item_height;
    // Anchors and pivot must be set before this, because they decide the reference point. It is
    // worked out again on each layout, so items stay measured from the content's top after its
    // height changes.
    r->SetAnchoredPosition({r->AnchoredPosition().x, -stride * static_cast<float>(index)});
    if (rebind_all || slot.index != index) {
      // Stored before the binder runs, so ItemAt already finds this item from inside the binder.
      slot.index = index;
      if (binder_) binder_(*item, index);
    }
  }
}

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical);
}

void RecyclingList::Describe(TypeBuilder<RecyclingList>& t) {
  // The factory and binder are callables given from code and are not registered.
  t.Field("item_template", &RecyclingList::item_template)
      .Field("item_height", &RecyclingList::item_height)
      .Field("spacing", &RecyclingList::spacing);
}

}  // namespace engine
