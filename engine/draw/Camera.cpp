#include "engine/draw/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Vec3 Camera::ViewPosition() const { return object().WorldPosition() + shake_offset; }

void Camera::Awake() { world().State<Cameras>().Add(this); }

void Camera::OnDestroy() { world().State<Cameras>().Remove(this); }

void Cameras::Add(Camera* camera) {
  std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
  cameras_.emplace_back(camera);
}

void Cameras::Remove(Camera* camera) {
  std::erase_if(cameras_, [camera](const Ref<Camera>& r) { return !r || r.Get() == camera; });
}

std::vector<Camera*> Cameras::OnCameras() const {
  std::vector<Camera*> out;
  OnCameras(out);
  return out;
}

void Cameras::OnCameras(std::vector<Camera*>& out) const {
  out.clear();
  for (const auto& r : cameras_)
    if (Camera* c = r.Get(); c && c->IsOn()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("size", &Camera::size).Field("depth", &Camera::depth).Field("background", &Camera::background);
}

}  // namespace engine
