#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

class World;

// A 2D view: it looks at its object's world position plus a shake offset and
// shows `size` world units from the centre to the top edge. A camera is on
// while it is enabled and its object is active; only cameras that are on are
// listed for drawing, lower depth first.
class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);
  // Designer fields.
  float size = 480;  // half the view height, world units
  int depth = 0;     // drawing order among cameras, lower first
  Color background{0, 0, 0, 1};

  // Offset added to the view position by a screen shake, world units.
  Vec3 shake_offset{};

  bool IsOn() const { return IsActiveAndEnabled(); }
  // Switches the camera itself (its object's active flag is left alone).
  void SetOn(bool on) { SetEnabled(on); }
  // Where the view is centred: the object's world position plus the shake.
  Vec3 ViewPosition() const;

  void Awake() override;
  void OnDestroy() override;
};

// The World's cameras (world.State<Cameras>()), in the order they woke.
class Cameras {
 public:
  void Add(Camera* camera);
  void Remove(Camera* camera);
  // The cameras that are on, by depth, then waking order.
  std::vector<Camera*> OnCameras() const;
  // The same into a list the caller keeps (cleared first), for per-frame use.
  void OnCameras(std::vector<Camera*>& out) const;
  std::size_t Count() const { return cameras_.size(); }

 private:
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
