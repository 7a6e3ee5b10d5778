#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IndexedSet.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// The rectangle of cells a tile map covers: the cells (x, y) with
// x_min <= x < x_min + size_x and y_min <= y < y_min + size_y.
struct CellBounds {
  int x_min = 0;
  int y_min = 0;
  int size_x = 0;
  int size_y = 0;
  bool Contains(int x, int y) const {
    return x >= x_min && x < x_min + size_x && y >= y_min && y < y_min + size_y;
  }
  friend bool operator==(const CellBounds&, const CellBounds&) = default;
};

// A grid of cells, each empty or holding a tile named by a string. Plain
// drawing state: as a layer it is drawn while its object is active, so
// deactivating the object hides the layer (its cells stay readable).
//
// Designer data paints the cells as rows of characters:
//   "origin_x", "origin_y"  the cell of the lower-left corner of the painting
//   "palette"               tile names; the character '1' stands for the first,
//                           '2' for the second, ... '9', then 'a' to 'z'
//   "rows"                  the painted rows, top row first; '.' or ' ' is
//                           an empty cell; every row starts at origin_x
// The cell bounds are the smallest rectangle holding the painting (all of its
// rows and its longest row), grown by any tile set later.
class TileMap : public Component {
 public:
  static void Describe(TypeBuilder<TileMap>& t);
  // Designer fields.
  int origin_x = 0;
  int origin_y = 0;
  std::vector<std::string> palette;
  std::vector<std::string> rows;

  // The cells the map covers.
  CellBounds cellBounds() const;
  // The tile name at a cell; empty when the cell holds no tile or lies
  // outside the bounds.
  std::string_view GetTile(int x, int y) const;
  bool HasTile(int x, int y) const { return !GetTile(x, y).empty(); }
  // Every cell inside the bounds as one block, x fastest, then y (from the
  // lowest row up); an empty view stands for a cell without a tile. The views
  // stay valid until the map changes.
  std::vector<std::string_view> GetTilesBlock(const CellBounds& bounds) const;
  // Puts a tile (an empty name clears the cell), growing the bounds as needed.
  void SetTile(int x, int y, std::string_view tile_name);
  void ClearAllTiles();

  // Whether the layer is drawn: the component is enabled and its object active.
  bool IsVisible() const { return IsActiveAndEnabled(); }
  // A visible map is listed in the World's TileMaps.
  void OnEnable() override;
  void OnDisable() override;

  // A description of a painting the designer data could not read, or empty.
  const std::string& PaintError() const;

 private:
  void EnsureBuilt() const;
  void Grow(int x, int y);
  int IndexOf(std::string_view tile_name);

  // Built from the designer fields on first use.
  mutable bool built_ = false;
  mutable CellBounds bounds_{};
  mutable std::vector<std::uint16_t> cells_;  // 0 empty, else 1 + index in names_
  mutable std::vector<std::string> names_;
  mutable std::string paint_error_;
  friend class TileMaps;
  std::ptrdiff_t list_index_ = -1;  // place in TileMaps' list, -1 when not listed
};

// The World's visible tile maps (world.State<TileMaps>()), for a view to draw
// without searching the objects; in no set order.
class TileMaps {
 public:
  void Add(TileMap* map) { maps_.Add(map, &TileMap::list_index_); }
  void Remove(TileMap* map) { maps_.Remove(map, &TileMap::list_index_); }
  const std::vector<TileMap*>& Shown() const { return maps_.Items(); }

 private:
  IndexedSet<TileMap> maps_;
};

}  // namespace engine
