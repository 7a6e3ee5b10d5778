#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// A sprite drawn at its object's place. Plain drawing state: the frame's draw
// step reads it into the ordered draw list while the renderer is active and
// enabled (it joins the drawing state's shown list on enable, leaves it on
// disable, which also comes before it dies).
class SpriteRenderer : public Component {
 public:
  static void Describe(TypeBuilder<SpriteRenderer>& t);

 private:
  // What the draw list reads every frame lies together, before the fields.
  friend class Drawing;
  std::uint64_t sequence_ = 0;
  std::ptrdiff_t shown_index_ = -1;  // place in Drawing's ordered shown list, -1 when not shown

 public:
  // Designer fields.
  int sorting_layer = 0;  // lower layers are drawn first; 0 is the default layer (see SetSortingLayer)
  int sorting_order = 0;  // order inside the layer, lower first
  std::string sprite;     // sprite name ("atlas/image" or a plain name); empty draws nothing
  Color color;            // tint, multiplied with the sprite; alpha 0 is still listed
  bool flip_x = false;
  bool flip_y = false;
  Material material;  // the sprite's own material (its float properties)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Moves the renderer to the layer a name stands for (Drawing's named
  // sorting layers). An unknown name is a logged error naming the object and
  // the layer, and the renderer stays where it was. True when placed.
  bool SetSortingLayer(std::string_view name);
  // The name of the renderer's layer; empty when its number has none.
  std::string_view SortingLayerName() const;

  // Creation order of the renderer; breaks ties of layer and order.
  std::uint64_t Sequence() const { return sequence_; }
};

}  // namespace engine
