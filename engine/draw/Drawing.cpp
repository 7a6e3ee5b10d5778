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
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { DrawStage(); });
  DefineSortingLayer(kDefaultSortingLayer, 0);
}

Drawing::~Drawing() { world_.RemoveFrameWork(work_id_); }

// A shown renderer joins the end of the order; its place is found at the next
// sort. A hidden one leaves a hole there (it may die before that sort).
void Drawing::Show(SpriteRenderer* renderer) {
  if (renderer->shown_index_ >= 0) return;
  renderer->shown_index_ = static_cast<std::ptrdiff_t>(order_.size());
  order_.push_back({0, renderer, &renderer->object()});
  ++shown_count_;
}

void Drawing::Hide(SpriteRenderer* renderer) {
  const std::ptrdiff_t i = renderer->shown_index_;
  if (i < 0 || static_cast<std::size_t>(i) >= order_.size() || order_[i].renderer != renderer) return;
  order_[i].renderer = nullptr;
  renderer->shown_index_ = -1;
  --shown_count_;
  ++holes_;
}

namespace {
// How far ahead the passes over the shown renderers ask for memory they will
// read: far enough to hide a miss, near enough to stay in the cache.
constexpr std::size_t kPrefetchAhead = 16;

// The renderer's line with its sorting fields and creation number.
inline void PrefetchKeyOf(const SpriteRenderer* r) { __builtin_prefetch(&r->sorting_order); }

// What the list copies of a renderer, from its keys to its tint (the fields
// past the component's own; its link to its object is not read).
inline void PrefetchItemOf(const SpriteRenderer* r) {
  __builtin_prefetch(&r->sorting_layer);
  __builtin_prefetch(&r->sprite);
  __builtin_prefetch(&r->flip_y);
}

// An object's world transform, in its first two cache lines.
inline void PrefetchTransformOf(const SceneObject& o) {
  const char* at = reinterpret_cast<const char*>(&o);
  __builtin_prefetch(at);
  __builtin_prefetch(at + 64);
}

// Inline here, for the sort's pass over every shown renderer.
inline std::uint64_t PackKey(int sorting_layer, int sorting_order, std::uint64_t sequence) {
  const auto layer = static_cast<std::uint64_t>(std::clamp(sorting_layer, -2048, 2047) + 2048);
  const auto order = static_cast<std::uint64_t>(std::clamp(sorting_order, -524288, 524287) + 524288);
  return (layer << 52) | (order << 32) | (sequence & 0xffffffffu);
}
}  // namespace

std::uint64_t Drawing::SortKey(int sorting_layer, int sorting_order, std::uint64_t sequence) {
  return PackKey(sorting_layer, sorting_order, sequence);
}

bool Drawing::SortShown() {
  // Close the holes, keeping the order; the prefix shrinks by the holes in it.
  const bool compacted = holes_ > 0;
  if (compacted) {
    std::size_t out = 0, prefix = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (order_[i].renderer == nullptr) continue;
      if (i < sorted_prefix_) ++prefix;
      order_[out++] = order_[i];
    }
    order_.resize(out);
    sorted_prefix_ = prefix;
    holes_ = 0;
  }
  // Fresh keys, kept beside the pointers so that sorting reads no renderer;
  // the sorted part needs mending only where a key moved.
  bool prefix_sorted = true;
  std::uint64_t previous = 0;
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The renderers lie in the component storage in no draw order: ask for
    // the ones a few places on while this one is read.
    if (i + kPrefetchAhead < count) PrefetchKeyOf(order_[i + kPrefetchAhead].renderer);
    Shown& e = order_[i];
    const SpriteRenderer* r = e.renderer;
    e.key = PackKey(r->sorting_layer, r->sorting_order, r->sequence_);
    if (i < sorted_prefix_) {
      if (i > 0 && e.key < previous) prefix_sorted = false;
      previous = e.key;
    }
  }
  const auto by_key = [](const Shown& a, const Shown& b) { return a.key < b.key; };
  const auto mid = order_.begin() + static_cast<std::ptrdiff_t>(sorted_prefix_);
  if (!prefix_sorted) {
    // Insertion sort, which costs one step per displaced place on a nearly
    // sorted list; past a budget of moves the rest goes to a full sort.
    std::size_t moves = 0;
    const std::size_t budget = 4 * sorted_prefix_ + 64;
    for (auto it = order_.begin() + 1; it < mid && moves <= budget; ++it) {
      if (!by_key(*it, *(it - 1))) continue;
      const Shown moving = *it;
      auto j = it;
      for (; j != order_.begin() && by_key(moving, *(j - 1)) && moves <= budget; --j, ++moves) *j = *(j - 1);
      *j = moving;
    }
    if (moves > budget) std::sort(order_.begin(), mid, by_key);
  }
  bool moved = compacted || !prefix_sorted;
  if (mid != order_.end()) {
    // The newcomers sorted among themselves, then merged into the rest.
    std::sort(mid, order_.end(), by_key);
    if (mid != order_.begin() && by_key(*mid, *(mid - 1))) {
      merge_scratch_.resize(order_.size());
      std::merge(order_.begin(), mid, mid, order_.end(), merge_scratch_.begin(), by_key);
      order_.swap(merge_scratch_);
    }
    moved = true;
  }
  sorted_prefix_ = order_.size();
  return moved;
}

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

void Drawing::DrawStage() {
  if (wanted_) {
    BuildDrawList();
    return;
  }
  stale_ = true;
  // Unread, the order still gains an entry per show; closing its holes now and
  // then keeps a long headless run from growing it without bound.
  if (holes_ > 256 && holes_ * 2 > order_.size()) CloseHoles();
}

void Drawing::CloseHoles() {
  std::size_t out = 0, prefix = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (order_[i].renderer == nullptr) continue;
    if (i < sorted_prefix_) ++prefix;
    order_[out] = order_[i];
    order_[out].renderer->shown_index_ = static_cast<std::ptrdiff_t>(out);
    ++out;
  }
  order_.resize(out);
  sorted_prefix_ = prefix;
  holes_ = 0;
}

void Drawing::Wanted() {
  wanted_ = true;
  if (stale_) BuildDrawList();
}

void Drawing::BuildDrawList() {
  stale_ = false;
  // The renderers learn their new places in the walk that reads them anyway.
  const bool moved = SortShown();
  list_.clear();
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Two stages ahead: the renderer a long way on (its link to its object
    // and its picture), then the object of the one nearer, read by then.
    if (i + 2 * kPrefetchAhead < count) PrefetchItemOf(order_[i + 2 * kPrefetchAhead].renderer);
    if (i + kPrefetchAhead < count) PrefetchTransformOf(*order_[i + kPrefetchAhead].object);
    SpriteRenderer* r = order_[i].renderer;
    if (moved) r->shown_index_ = static_cast<std::ptrdiff_t>(i);
    if (r->sprite.empty()) continue;
    const SceneObject& o = *order_[i].object;
    // Written in its place in the list: an item put together aside and
    // copied in is read back in wider pieces than it was written in, which
    // the processor cannot forward from its pending writes and waits for.
    DrawItem& item = list_.emplace_back();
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
  }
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
