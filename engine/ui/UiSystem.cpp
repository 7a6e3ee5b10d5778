/*
 * Keeps the list of canvases and turns each frame's touches into pointer events for the components
 * under them. Dispatch lays the canvases out again after a screen change, sorts them, then follows
 * each touch by id from press to release in pointers_. Raycast finds the top graphic, HandlerOf
 * climbs from it to an object that handles pointers, and Send delivers the event. Points pass from
 * screen to canvas units to world to an object's own space, and back for screen rectangles.
 * Handlers may change the scene, so Dispatch works on copies of its pointer state.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 XY(Vec3 v) { return {v.x, v.y}; }

// A point of the world (the space object positions live in) in an object's own space.
std::optional<Vec2> WorldToLocal(const SceneObject& o, Vec2 world_point) {
  const Vec3 scale = o.WorldScale();
  // A flat scale has no inverse. Otherwise the move, rotation and scale are undone in that order:
  // for an unrotated object at (10, 0) with scale 2, world (14, 6) gives (4, 6) and then (2, 3).
  if (scale.x == 0 || scale.y == 0) return std::nullopt;
  const Vec2 d = Rotate(world_point - XY(o.WorldPosition()), -o.WorldRotation());
  return Vec2{d.x / scale.x, d.y / scale.y};
}

Vec2 LocalToWorld(const SceneObject& o, Vec2 local) {
  const Vec3 scale = o.WorldScale();
  return XY(o.WorldPosition()) + Rotate({local.x * scale.x, local.y * scale.y}, o.WorldRotation());
}

// Canvas units are centred on the canvas object and follow its transform.
Vec2 CanvasToWorld(const Canvas& canvas, Vec2 canvas_point) {
  return LocalToWorld(canvas.object(), canvas_point);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  canvases_.reserve(8);
  pointers_.reserve(10);
  seen_screen_version_ = Input::Of(world).screen_version();
  frame_work_id_ = world.AddFrameWork(FrameStage::Late, [this] { Dispatch(); });
}

// The frame work captures this, so it must go before the object does.
UiSystem::~UiSystem() { world_.RemoveFrameWork(frame_work_id_); }

UiSystem& UiSystem::Of(World& world) { return world.State<UiSystem>(); }

void UiSystem::AddCanvas(Canvas* canvas) {
  for (const auto& e : canvases_)
    if (e.canvas == canvas) return;
  // The sequence number only grows, so among equal sort orders a canvas removed and added again
  // comes out on top.
  canvases_.push_back({canvas, next_seq_++});
  SortCanvases();
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const CanvasEntry& e) { return e.canvas == canvas; });
}

// Insertion sort by (sort order, age): small lists, no allocation.
void UiSystem::SortCanvases() {
  // sort_order can change without a call here, so Dispatch and ForEachCanvas sort again before
  // using the order. Raycast does not, and sees the order of the last sort.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    CanvasEntry e = canvases_[i];
    std::size_t j = i;
    while (j > 0 &&
           (canvases_[j - 1].canvas->sort_order > e.canvas->sort_order ||
            (canvases_[j - 1].canvas->sort_order == e.canvas->sort_order && canvases_[j - 1].seq > e.seq))) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = e;
  }
}

Vec2 UiSystem::DefaultCanvasSize() const {
  const Input& input = Input::Of(world_);
  const Vec2 screen{static_cast<float>(input.screen_width()), static_cast<float>(input.screen_height())};
  const float s = CanvasScaler::ScaleFactorFor(screen, {kReferenceWidth, kReferenceHeight}, 0.0f);
  return screen * (1.0f / s);
}

bool UiSystem::Hits(const Graphic& g, Vec2 world_point) {
  const RectTransform* r = g.rect();
  if (r == nullptr) return false;
  const auto local = WorldToLocal(g.object(), world_point);
  return local && r->LocalRect().Contains(*local);
}

// Depth first in drawing order: the last graphic hit is the topmost.
void UiSystem::HitTree(SceneObject& object, const Canvas& canvas, Vec2 world_point, Graphic*& best) const {
  if (!object.activeInHierarchy()) return;
  // A nested enabled canvas ends the walk, as Raycast tests each listed canvas by itself; a
  // disabled one is passed through like a plain object. The root is exempt, or its own canvas
  // would end the walk at once.
  if (&object != &canvas.object())
    if (auto* inner = object.GetComponent<Canvas>(); inner && inner->IsActiveAndEnabled()) return;
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocks_raycasts)
    return;
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && !g->IsBeingDestroyed() && g->enabled() && g->raycast_target && Hits(*g, world_point)) best = g;
  }
  // Children are walked even when the parent was missed, so one lying outside its parent's
  // rectangle can still be hit.
  for (SceneObject* child : object.children()) HitTree(*child, canvas, world_point, best);
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    const Canvas& canvas = *it->canvas;
    if (!canvas.IsActiveAndEnabled()) continue;
    Graphic* best = nullptr;
    HitTree(canvas.object(), canvas, CanvasToWorld(canvas, canvas.ScreenToCanvas(screen)), best);
    if (best) return best;
  }
  return nullptr;
}

std::optional<Vec2> UiSystem::ScreenToLocal(const SceneObject& object, Vec2 screen) const {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  if (canvas == nullptr) return std::nullopt;
  return WorldToLocal(object, CanvasToWorld(*canvas, canvas->ScreenToCanvas(screen)));
}

std::optional<Vec2> UiSystem::LocalToScreen(const SceneObject& object, Vec2 local) const {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  if (canvas == nullptr) return std::nullopt;
  const auto in_canvas = WorldToLocal(canvas->object(), LocalToWorld(object, local));
  if (!in_canvas) return std::nullopt;
  return canvas->CanvasToScreen(*in_canvas);
}

std::optional<Rect> UiSystem::ScreenRect(const RectTransform& rect) const {
  const Rect r = rect.LocalRect();
  // All four corners are needed for a rotated widget: a 10x10 square turned 45 degrees has bounds
  // about 14.1 wide.
  const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    const auto p = LocalToScreen(rect.object(), corners[i]);
    if (!p) return std::nullopt;
    if (i == 0 || p->x < x0) x0 = p->x;
    if (i == 0 || p->y < y0) y0 = p->y;
    if (i == 0 || p->x > x1) x1 = p->x;
    if (i == 0 || p->y > y1) y1 = p->y;
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

SceneObject* UiSystem::HandlerOf(Graphic* hit, bool for_drag) const {
  // The nearest handler wins, so a touch on a label can reach the button around it. With for_drag
  // a handler that wants no drag is passed over, so press and drag can land on different objects,
  // such as a button and the list that holds it.
  for (SceneObject* o = hit ? &hit->object() : nullptr; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->IsBeingDestroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (!for_drag || h->WantsDrag())) return o;
    }
  }
  return nullptr;
}

bool UiSystem::IsAtOrBelow(const SceneObject* ancestor, const Graphic* hit) {
  if (ancestor == nullptr || hit == nullptr) return false;
  for (const SceneObject* o = &hit->object(); o != nullptr; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

void UiSystem::Send(SceneObject* object, Event event, const PointerEventData& data) {
  if (object == nullptr) return;
  // A handler may destroy the object, so alive is tested before each further look at its
  // components.
  const Ref<SceneObject> alive(object);
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; alive && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h == nullptr) continue;
    switch (event) {
      case Event::Down:
        h->OnPointerDown(data);
        break;
      case Event::Up:
        h->OnPointerUp(data);
        break;
      case Event::Click:
        h->OnPointerClick(data);
        break;
      case Event::Enter:
        h->OnPointerEnter(data);
        break;
      case Event::Exit:
        h->OnPointerExit(data);
        break;
      case Event::BeginDrag:
        if (h->WantsDrag()) h->OnBeginDrag(data);
        break;
      case Event::Drag:
        if (h->WantsDrag()) h->OnDrag(data);
        break;
      case Event::EndDrag:
        if (h->WantsDrag()) h->OnEndDrag(data);
        break;
    }
  }
}

PointerEventData UiSystem::DataOf(const Pointer& p, Vec2 position) const {
  PointerEventData d;
  d.pointer_id = p.id;
  d.position = position;
  d.press_position = p.press_position;
  d.delta = position - p.last_position;
  d.press_object = p.press.Get();
  d.dragging = p.dragging;
  return d;
}

UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiSystem::RelayoutAll() {
  for (const auto& e : canvases_)
    if (auto* r = e.canvas->object().GetComponent<RectTransform>()) r->Relayout();
}

void UiSystem::Dispatch() {
  const Input& input = Input::Of(world_);
  // Comes before the early return below, so the layout follows a screen change even with no touch
  // down.
  if (input.screen_version() != seen_screen_version_) {
    seen_screen_version_ = input.screen_version();
    RelayoutAll();
  }
  if (input.touchCount() == 0 && pointers_.empty()) return;
  SortCanvases();
  const auto& touches = input.touches();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const Touch touch = touches[i];
    Pointer* p = FindPointer(touch.id);
    switch (touch.phase) {
      case TouchPhase::Began: {
        if (p != nullptr) break;
        Graphic* hit = Raycast(touch.position);
        Pointer fresh;
        fresh.id = touch.id;
        fresh.press.Reset(HandlerOf(hit, false));
        fresh.drag.Reset(HandlerOf(hit, true));
        fresh.press_position = fresh.last_position = touch.position;
        fresh.inside = static_cast<bool>(fresh.press);
        // Stored before the handlers run, and even when nothing was hit, so that later phases of
        // this touch find it and a repeated Began is ignored.
        pointers_.push_back(fresh);
        const Pointer copy = fresh;
        const PointerEventData d = DataOf(copy, touch.position);
        Send(copy.press.Get(), Event::Enter, d);
        Send(copy.press.Get(), Event::Down, d);
        break;
      }
      case TouchPhase::Moved: {
        if (p == nullptr) break;
        Pointer copy = *p;
        // Distance counts from the press, limit included: from (100, 100) a touch at (106, 108) is
        // 10 away and starts the drag, while (106, 107) does not. Drag follows BeginDrag at once.
        if (!copy.dragging && copy.drag &&
            (touch.position - copy.press_position).Length() >= kDragThreshold) {
          copy.dragging = true;
          // A drag taken by another object rules out the click: scrolling a list by one of its
          // buttons does not click that button. An object that handles both keeps its click.
          if (copy.drag.Get() != copy.press.Get()) copy.click_allowed = false;
          Send(copy.drag.Get(), Event::BeginDrag, DataOf(copy, touch.position));
        }
        if (copy.dragging) Send(copy.drag.Get(), Event::Drag, DataOf(copy, touch.position));
        if (copy.press) {
          // The pressed object stays the receiver wherever the finger goes; leaving it only yields
          // Exit, and coming back Enter.
          const bool inside = IsAtOrBelow(copy.press.Get(), Raycast(touch.position));
          if (inside != copy.inside) {
            copy.inside = inside;
            Send(copy.press.Get(), inside ? Event::Enter : Event::Exit, DataOf(copy, touch.position));
          }
        }
        copy.last_position = touch.position;
        // A handler may have changed pointers_, so p can no longer be used; the copy is written
        // back only if the touch is still listed.
        if (Pointer* again = FindPointer(touch.id)) *again = copy;
        break;
      }
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (p == nullptr) break;
        const Pointer copy = *p;
        // Removed before the handlers run; the events below use the copy, and the id is free for a
        // new Began.
        std::erase_if(pointers_, [&](const Pointer& q) { return q.id == touch.id; });
        const PointerEventData d = DataOf(copy, touch.position);
        if (copy.dragging) Send(copy.drag.Get(), Event::EndDrag, d);
        Send(copy.press.Get(), Event::Up, d);
        // Tested after Up, so a change made by that handler counts. A touch released elsewhere, or
        // canceled, gives Up without Click.
        const bool over = IsAtOrBelow(copy.press.Get(), Raycast(touch.position));
        if (touch.phase == TouchPhase::Ended && copy.click_allowed && over)
          Send(copy.press.Get(), Event::Click, d);
        if (copy.inside) Send(copy.press.Get(), Event::Exit, d);
        break;
      }
    }
  }
}

}  // namespace engine
