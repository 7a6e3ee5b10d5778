#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;
class World;

// The widgets' side of the World (World-held state: world.State<UiSystem>()):
// the canvases, hit tests, and the pointer events made from the touches,
// handed out once per frame in the Late stage (after LateUpdate). When the
// screen size or safe area changes, every canvas is laid out again.
class UiSystem {
 public:
  static constexpr float kDragThreshold = 10;  // screen pixels
  static constexpr float kReferenceWidth = 640;
  static constexpr float kReferenceHeight = 960;

  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Of(World& world);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Calls f(Canvas*) for every listed canvas, bottom first (sort order, then
  // the order they joined): the order a view draws them in.
  template <class F>
  void ForEachCanvas(F&& f) {
    SortCanvases();
    for (const auto& e : canvases_) f(e.canvas);
  }

  // The screen in canvas units at the 640x960 reference matched by width.
  Vec2 DefaultCanvasSize() const;
  // The topmost graphic that takes touches at a screen point, or null.
  Graphic* Raycast(Vec2 screen) const;
  // A screen point in an object's own space (its rectangle's space), or
  // nullopt when it is on no canvas or scaled flat.
  std::optional<Vec2> ScreenToLocal(const SceneObject& object, Vec2 screen) const;
  // A point of an object's own space on the screen (pixels).
  std::optional<Vec2> LocalToScreen(const SceneObject& object, Vec2 local) const;
  // The screen bounds (pixels) of a widget's rectangle.
  std::optional<Rect> ScreenRect(const RectTransform& rect) const;

  // One frame of pointer events (the frame work calls it).
  void Dispatch();

 private:
  struct Pointer {
    int id = 0;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    Vec2 press_position;
    Vec2 last_position;
    bool inside = false;
    bool dragging = false;
    bool click_allowed = true;
  };
  void SortCanvases();
  void HitTree(SceneObject& object, const Canvas& canvas, Vec2 world_point, Graphic*& best) const;
  static bool Hits(const Graphic& g, Vec2 world_point);
  SceneObject* HandlerOf(Graphic* hit, bool for_drag) const;
  static bool IsAtOrBelow(const SceneObject* ancestor, const Graphic* hit);
  enum class Event { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };
  void Send(SceneObject* object, Event event, const PointerEventData& data);
  PointerEventData DataOf(const Pointer& p, Vec2 position) const;
  Pointer* FindPointer(int id);
  void RelayoutAll();

  World& world_;
  int frame_work_id_ = 0;
  struct CanvasEntry {
    Canvas* canvas;
    std::uint64_t seq;
  };
  std::vector<CanvasEntry> canvases_;  // bottom first
  std::uint64_t next_seq_ = 0;
  std::vector<Pointer> pointers_;
  std::uint32_t seen_screen_version_ = 0;
};

}  // namespace engine
