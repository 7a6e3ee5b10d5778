#include "engine/draw/Drawing.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"

namespace engine {

Drawing::Drawing(World& world) : world_(world) {
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { BuildDrawList(); });
}

Drawing::~Drawing() { world_.RemoveFrameWork(work_id_); }

std::uint64_t Drawing::Add(SpriteRenderer* renderer) {
  renderers_.emplace_back(renderer);
  return next_sequence_++;
}

void Drawing::Remove(SpriteRenderer* renderer) {
  std::erase_if(renderers_, [renderer](const Ref<SpriteRenderer>& r) { return !r || r.Get() == renderer; });
}

void Drawing::BuildDrawList() {
  list_.clear();
  bool dead = false;
  for (const auto& ref : renderers_) {
    const SpriteRenderer* r = ref.Get();
    if (r == nullptr) {
      dead = true;
      continue;
    }
    if (!r->IsActiveAndEnabled() || r->sprite.empty()) continue;
    const SceneObject& o = r->object();
    DrawItem item;
    item.renderer = r;
    item.sprite = r->sprite;
    item.color = r->color;
    item.flip_x = r->flip_x;
    item.flip_y = r->flip_y;
    item.sorting_layer = r->sorting_layer;
    item.sorting_order = r->sorting_order;
    item.position = o.WorldPosition();
    item.scale = o.WorldScale();
    item.rotation = o.WorldRotation();
    item.material = &r->material;
    item.sequence = r->Sequence();
    list_.push_back(item);
  }
  if (dead) std::erase_if(renderers_, [](const Ref<SpriteRenderer>& r) { return !r; });
  // The creation number is unique, so the order is total and reproducible.
  std::sort(list_.begin(), list_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sorting_layer != b.sorting_layer) return a.sorting_layer < b.sorting_layer;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    return a.sequence < b.sequence;
  });
  built_frame_ = world_.time().frame_count;
}

}  // namespace engine
