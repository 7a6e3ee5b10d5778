#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/IndexedSet.h"
#include "engine/core/Math.h"

namespace engine {

class ImageEffect;
class SceneObject;
class SpriteRenderer;
struct Material;
class World;

// One entry of the frame's draw list: what a view draws, copied from the
// renderer when the list was built. The pointers and the sprite name stay
// valid until the renderer changes or dies; read the list right after the frame.
struct DrawItem {
  const SpriteRenderer* renderer = nullptr;
  std::string_view sprite;
  Color color;
  bool flip_x = false;
  bool flip_y = false;
  int sorting_layer = 0;
  int sorting_order = 0;
  Vec3 position;  // world position
  Vec3 scale{1, 1, 1};
  float rotation = 0;  // world rotation, degrees
  const Material* material = nullptr;
  std::uint64_t sequence = 0;
};

// The World's drawing state (world.State<Drawing>()): the shown sprite
// renderers and the draw list, rebuilt in the Draw stage of every frame from
// the active, enabled renderers that name a sprite, ordered by sorting layer,
// then sorting order, then creation. Headless this list is the frame's picture.
// A World that nobody asks for its picture builds none: until the list (or the
// effect list, or its frame) is first read, the Draw stage only notes that the
// list is out of date, and the first read builds it then; from that read on,
// every Draw stage builds it as before.
// Only shown renderers are kept (a renderer shows itself while it is active
// and enabled), so a frame walks what it may draw, not every pooled sprite.
// The shown renderers stay in draw order between frames: each carries a packed
// 64-bit key (SortKey), and the order is mended only where a key changed or a
// renderer came or went, by passes that suit a nearly sorted list.
class Drawing {
 public:
  explicit Drawing(World& world);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // A renderer's creation number, taken when it wakes.
  std::uint64_t NextSequence() { return next_sequence_++; }
  // Called by renderers when they become active and enabled, and when they
  // stop being so (which every renderer does before it dies).
  void Show(SpriteRenderer* renderer);
  void Hide(SpriteRenderer* renderer);
  std::size_t ShownCount() const { return shown_count_; }
  // The shown order's entries, holes left by hidden renderers included.
  std::size_t OrderEntries() const { return order_.size(); }

  // The draw order of a renderer as one number: the sorting layer in the top
  // 12 bits and the sorting order in the next 20 (both offset so that lower
  // numbers come first, and held to those ranges: layers -2048..2047, orders
  // -524288..524287), then the low 32 bits of the creation number.
  static std::uint64_t SortKey(int sorting_layer, int sorting_order, std::uint64_t sequence);

  const std::vector<DrawItem>& DrawList() const {
    Want();
    return list_;
  }
  // Builds the list now (the Draw stage does this every frame once the list
  // has been read).
  void BuildDrawList();
  std::int64_t BuiltFrame() const {
    Want();
    return built_frame_;
  }

  // Full-screen image effects join and leave like renderers: shown while
  // they are active and enabled (every effect leaves before it dies).
  void ShowEffect(ImageEffect* effect);
  void HideEffect(ImageEffect* effect);
  std::size_t ShownEffectCount() const { return shown_effects_.size(); }
  // The frame's effects to lay over the picture: the shown ones that name a
  // kind, by order, then creation; rebuilt with the draw list.
  const std::vector<const ImageEffect*>& ImageEffectList() const {
    Want();
    return effect_list_;
  }

  // Named sorting layers. A renderer's layer is a number (templates give
  // numbers); a name stands for one, so code can place a renderer on
  // "EnemyFront" and the order stays that of the numbers. "Default" is 0 from
  // the start. Defining a taken name again with its own number is quiet; an
  // empty name, or a taken one with another number, is a logged error and
  // changes nothing. True when the name stands for that number afterwards.
  bool DefineSortingLayer(std::string_view name, int layer);
  // The number a name stands for; nullopt when it is not defined.
  std::optional<int> SortingLayerOf(std::string_view name) const;
  // The first name defined for a number; empty when none.
  std::string_view SortingLayerName(int layer) const;

 private:
  World& world_;
  int work_id_ = 0;
  // Puts the shown renderers in key order again (see the class comment);
  // true when any of them changed place (their shown_index_ is then stale
  // until BuildDrawList's walk sets it).
  bool SortShown();
  // The Draw stage's work: the list, or only a note that it is out of date.
  void DrawStage();
  // A reader's mark: from now on every Draw stage builds the list, and one
  // that is out of date is built now.
  void Want() const {
    if (!wanted_ || stale_) const_cast<Drawing*>(this)->Wanted();
  }
  void Wanted();
  // Closes the order's holes, keeping it in order and its renderers' places true.
  void CloseHoles();

  // The shown renderers in draw order; a hidden one leaves a null hole until
  // the next sort. Renderers after sorted_prefix_ came since the last sort.
  // Each with its key of the last sort.
  struct Shown {
    std::uint64_t key;
    SpriteRenderer* renderer;
    // The renderer's object, kept here so that building the list reads the
    // object's transform without first reading the renderer's link to it.
    const SceneObject* object;
  };
  std::vector<Shown> order_;
  std::size_t sorted_prefix_ = 0;
  std::size_t holes_ = 0;
  std::size_t shown_count_ = 0;
  std::vector<Shown> merge_scratch_;  // kept for its capacity
  std::vector<DrawItem> list_;
  IndexedSet<ImageEffect> shown_effects_;
  std::vector<const ImageEffect*> effect_list_;
  std::uint64_t next_sequence_ = 1;
  std::int64_t built_frame_ = -1;
  bool wanted_ = false;  // read at least once: the Draw stage builds the list
  bool stale_ = false;   // a Draw stage ran since the list was last built
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> layer_numbers_;
  std::unordered_map<int, std::string> layer_names_;  // the first name of each number
};

}  // namespace engine
