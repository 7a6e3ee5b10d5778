#include "engine/draw/TileMap.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
// Palette index of a painted character, -1 for an empty cell, -2 for a
// character outside the painting alphabet.
int PaletteIndexOf(char c) {
  if (c == '.' || c == ' ') return -1;
  if (c >= '1' && c <= '9') return c - '1';
  if (c >= 'a' && c <= 'z') return 9 + (c - 'a');
  return -2;
}
}  // namespace

void TileMap::EnsureBuilt() const {
  if (built_) return;
  built_ = true;
  names_ = palette;
  std::size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  bounds_ = CellBounds{origin_x, origin_y, static_cast<int>(width), static_cast<int>(rows.size())};
  if (width == 0) bounds_.size_y = 0;
  cells_.assign(static_cast<std::size_t>(bounds_.size_x) * static_cast<std::size_t>(bounds_.size_y), 0);
  for (std::size_t ri = 0; ri < rows.size() && width > 0; ++ri) {
    // Rows are listed top first: the first row is the highest y.
    const int y = static_cast<int>(rows.size() - 1 - ri);
    const std::string& r = rows[ri];
    for (std::size_t x = 0; x < r.size(); ++x) {
      const int p = PaletteIndexOf(r[x]);
      if (p == -1) continue;
      if (p < 0 || p >= static_cast<int>(names_.size())) {
        if (paint_error_.empty())
          paint_error_ = "row " + std::to_string(ri) + " column " + std::to_string(x) + ": character '" +
                         std::string(1, r[x]) + "' names no palette entry";
        continue;
      }
      cells_[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint16_t>(p + 1);
    }
  }
}

const std::string& TileMap::PaintError() const {
  EnsureBuilt();
  return paint_error_;
}

CellBounds TileMap::cellBounds() const {
  EnsureBuilt();
  return bounds_;
}

std::string_view TileMap::GetTile(int x, int y) const {
  EnsureBuilt();
  if (!bounds_.Contains(x, y)) return {};
  const std::size_t i = static_cast<std::size_t>(y - bounds_.y_min) * bounds_.size_x + (x - bounds_.x_min);
  const std::uint16_t v = cells_[i];
  return v == 0 ? std::string_view{} : std::string_view(names_[v - 1]);
}

std::vector<std::string_view> TileMap::GetTilesBlock(const CellBounds& bounds) const {
  EnsureBuilt();
  std::vector<std::string_view> out;
  if (bounds.size_x <= 0 || bounds.size_y <= 0) return out;
  out.reserve(static_cast<std::size_t>(bounds.size_x) * bounds.size_y);
  for (int y = bounds.y_min; y < bounds.y_min + bounds.size_y; ++y)
    for (int x = bounds.x_min; x < bounds.x_min + bounds.size_x; ++x) out.push_back(GetTile(x, y));
  return out;
}

int TileMap::IndexOf(std::string_view tile_name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == tile_name) return static_cast<int>(i);
  names_.emplace_back(tile_name);
  return static_cast<int>(names_.size() - 1);
}

void TileMap::Grow(int x, int y) {
  if (bounds_.size_x > 0 && bounds_.size_y > 0 && bounds_.Contains(x, y)) return;
  CellBounds nb;
  if (bounds_.size_x <= 0 || bounds_.size_y <= 0) {
    nb = CellBounds{x, y, 1, 1};
  } else {
    const int x0 = std::min(bounds_.x_min, x);
    const int y0 = std::min(bounds_.y_min, y);
    const int x1 = std::max(bounds_.x_min + bounds_.size_x, x + 1);
    const int y1 = std::max(bounds_.y_min + bounds_.size_y, y + 1);
    nb = CellBounds{x0, y0, x1 - x0, y1 - y0};
  }
  std::vector<std::uint16_t> nc(static_cast<std::size_t>(nb.size_x) * nb.size_y, 0);
  for (int cy = 0; cy < bounds_.size_y; ++cy)
    for (int cx = 0; cx < bounds_.size_x; ++cx) {
      const int wx = bounds_.x_min + cx, wy = bounds_.y_min + cy;
      nc[static_cast<std::size_t>(wy - nb.y_min) * nb.size_x + (wx - nb.x_min)] =
          cells_[static_cast<std::size_t>(cy) * bounds_.size_x + cx];
    }
  bounds_ = nb;
  cells_ = std::move(nc);
}

void TileMap::SetTile(int x, int y, std::string_view tile_name) {
  EnsureBuilt();
  if (tile_name.empty()) {
    if (bounds_.Contains(x, y))
      cells_[static_cast<std::size_t>(y - bounds_.y_min) * bounds_.size_x + (x - bounds_.x_min)] = 0;
    return;
  }
  Grow(x, y);
  const int idx = IndexOf(tile_name);
  cells_[static_cast<std::size_t>(y - bounds_.y_min) * bounds_.size_x + (x - bounds_.x_min)] =
      static_cast<std::uint16_t>(idx + 1);
}

void TileMap::ClearAllTiles() {
  EnsureBuilt();
  bounds_ = CellBounds{};
  cells_.clear();
}

void TileMap::OnEnable() { world().State<TileMaps>().Add(this); }

void TileMap::OnDisable() { world().State<TileMaps>().Remove(this); }

void TileMap::Describe(TypeBuilder<TileMap>& t) {
  t.Field("origin_x", &TileMap::origin_x)
      .Field("origin_y", &TileMap::origin_y)
      .Field("palette", &TileMap::palette)
      .Field("rows", &TileMap::rows);
}

}  // namespace engine
