#include "game/battle/map/BattleMapController.h"

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

engine::Camera* BattleMapController::Camera() const { return camera.Get(); }

BattleMapController::TileType BattleMapController::TypeOfTileName(std::string_view tile_name) {
  if (tile_name.empty()) return TileType::None;
  if (tile_name.find("map_pass_0") != std::string_view::npos) return TileType::Ground;
  if (tile_name.find("map_pass_1") != std::string_view::npos) return TileType::High;
  if (tile_name.find("map_pass_2") != std::string_view::npos) return TileType::Water;
  return TileType::None;
}

void BattleMapController::Awake() {
  WorldService::Awake();
  BuildGrid();
}

void BattleMapController::BuildGrid() {
  engine::TileMap* map = collision_tilemap.Get();
  if (map == nullptr) {
    world().log().Error("BattleMapController: map '" + object().name() + "' has no walkability tile map");
    return;
  }
  if (!map->PaintError().empty())
    world().log().Error("BattleMapController: map '" + object().name() + "': tile map: " + map->PaintError());
  const engine::CellBounds bounds = map->cellBounds();
  const std::vector<std::string_view> block = map->GetTilesBlock(bounds);
  w_ = bounds.size_x;
  h_ = bounds.size_y;
  collisions_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), TileType::None);
  for (int i = 0; i < w_; ++i)
    for (int j = 0; j < h_; ++j)
      collisions_[static_cast<std::size_t>(i) * h_ + j] =
          TypeOfTileName(block[static_cast<std::size_t>(i + j * w_)]);
  built_ = true;
  // The layer is never drawn. A tile map on the map's own root is switched
  // off instead, so the map itself stays shown.
  if (&map->object() == &object())
    map->SetEnabled(false);
  else
    map->object().SetActive(false);
}

BattleMapController::TileType BattleMapController::GetCollision(int column, int row) const {
  if (!built_ || column < 0 || row < 0 || column >= w_ || row >= h_) return TileType::None;
  return collisions_[static_cast<std::size_t>(column) * h_ + row];
}

BattleMapController::TileType BattleMapController::GetCollisionCenter(int x, int y) const {
  if (!built_) return TileType::None;
  return GetCollision(x + w_ / 2, y + h_ / 2);
}

BattleMapController::TileType BattleMapController::GetCollisionFromPos(float x, float y) const {
  if (!built_) return TileType::None;
  const int cx = engine::TruncToInt(x / kTileSize);
  const int cy = engine::TruncToInt(y / kTileSize);
  // Far-away positions saturate; adding the half width must not overflow.
  if (cx > 1'000'000 || cx < -1'000'000 || cy > 1'000'000 || cy < -1'000'000) return TileType::None;
  return GetCollision(cx + w_ / 2, cy + h_ / 2);
}

void BattleMapController::SetShake(engine::Vec3 offset) {
  if (engine::SceneObject* node = camera_shake_root.Get()) node->SetLocalPosition(offset);
}

void BattleMapController::Describe(engine::TypeBuilder<BattleMapController>& t) {
  t.Field("tsukaima_first_position", &BattleMapController::tsukaima_first_position)
      .Field("collision_tilemap", &BattleMapController::collision_tilemap)
      .Field("camera_shake_root", &BattleMapController::camera_shake_root)
      .Field("camera", &BattleMapController::camera);
}

}  // namespace game
