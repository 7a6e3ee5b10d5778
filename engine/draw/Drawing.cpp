#include "engine/draw/Drawing.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/ImageEffect.h"
#include "engine/draw/SpriteRenderer.h"

namespace engine {

namespace {
constexpr std::string_view kDefaultSortingLayer = "Default";
}  // namespace

Drawing::Drawing(World& world) : world_(world) {
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { BuildDrawList(); });
  DefineSortingLayer(kDefaultSortingLayer, 0);
}

Drawing::~Drawing() { world_.RemoveFrameWork(work_id_); }

// The shown lists' order does not matter: the draw list is sorted.
void Drawing::Show(SpriteRenderer* renderer) { shown_.Add(renderer, &SpriteRenderer::shown_index_); }

void Drawing::Hide(SpriteRenderer* renderer) { shown_.Remove(renderer, &SpriteRenderer::shown_index_); }

void Drawing::ShowEffect(ImageEffect* effect) { shown_effects_.Add(effect, &ImageEffect::shown_index_); }

void Drawing::HideEffect(ImageEffect* effect) { shown_effects_.Remove(effect, &ImageEffect::shown_index_); }

bool Drawing::DefineSortingLayer(std::string_view name, int layer) {
  if (name.empty()) {
    world_.log().Error("Drawing: a sorting layer needs a name; " + std::to_string(layer) + " left unnamed");
    return false;
  }
  const auto it = layer_numbers_.find(name);
  if (it != layer_numbers_.end()) {
    if (it->second == layer) return true;
    world_.log().Error("Drawing: sorting layer '" + std::string(name) + "' is " + std::to_string(it->second) +
                       "; not redefined as " + std::to_string(layer));
    return false;
  }
  layer_numbers_.emplace(std::string(name), layer);
  layer_names_.emplace(layer, std::string(name));
  return true;
}

std::optional<int> Drawing::SortingLayerOf(std::string_view name) const {
  const auto it = layer_numbers_.find(name);
  if (it == layer_numbers_.end()) return std::nullopt;
  return it->second;
}

std::string_view Drawing::SortingLayerName(int layer) const {
  const auto it = layer_names_.find(layer);
  return it == layer_names_.end() ? std::string_view() : std::string_view(it->second);
}

void Drawing::BuildDrawList() {
  list_.clear();
  for (const SpriteRenderer* r : shown_) {
    if (r->sprite.empty()) continue;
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
  // The creation number is unique, so the order is total and reproducible.
  std::sort(list_.begin(), list_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sorting_layer != b.sorting_layer) return a.sorting_layer < b.sorting_layer;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    return a.sequence < b.sequence;
  });
  effect_list_.clear();
  for (const ImageEffect* e : shown_effects_)
    if (!e->kind.empty()) effect_list_.push_back(e);
  std::sort(effect_list_.begin(), effect_list_.end(), [](const ImageEffect* a, const ImageEffect* b) {
    if (a->order != b->order) return a->order < b->order;
    return a->Sequence() < b->Sequence();
  });
  built_frame_ = world_.time().frame_count;
}

}  // namespace engine
