#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Camera;
class TileMap;
}  // namespace engine

namespace game {

// The root component of a battle map: turns the map's hidden walkability
// tile map into a grid of tile types when the map wakes and answers look-ups
// by tile and by world position. One tile is 50 world units; the grid is
// centred on the world origin, so column i stands for the tile i - W/2 from
// the centre (rows likewise). The World's service while it lives.
class BattleMapController : public engine::WorldService<BattleMapController> {
 public:
  static void Describe(engine::TypeBuilder<BattleMapController>& t);
  enum class TileType : int { None = 0, Ground = 1, High = 2, Water = 3 };
  static constexpr float kTileSize = 50.0f;

  // ---- Designer fields ----
  engine::Vec2 tsukaima_first_position;                // where the familiar starts
  engine::Ref<engine::TileMap> collision_tilemap;      // the walkability layer
  engine::Ref<engine::SceneObject> camera_shake_root;  // parent of the camera; its position is the shake
  engine::Ref<engine::Camera> camera;                  // the map's battle camera

  engine::Vec2 TsukaimaFirstPosition() const { return tsukaima_first_position; }
  engine::Camera* Camera() const;

  // The tile at a column and row of the grid; None outside it or before the
  // grid exists.
  TileType GetCollision(int column, int row) const;
  // The tile counted from the centre: GetCollision(x + W/2, y + H/2).
  TileType GetCollisionCenter(int x, int y) const;
  // The tile under a world position: each coordinate divided by 50 and
  // truncated toward zero, so the centre column covers -50 < x < 50.
  TileType GetCollisionFromPos(float x, float y) const;
  int GetMapW() const { return w_; }
  int GetMapH() const { return h_; }
  bool HasGrid() const { return built_; }
  // Places the camera-shake node at this local position.
  void SetShake(engine::Vec3 offset);

  // A tile name's type: "map_pass_0" Ground, else "map_pass_1" High, else
  // "map_pass_2" Water (each as a part of the name), else None.
  static TileType TypeOfTileName(std::string_view tile_name);

  void Awake() override;

 private:
  void BuildGrid();

  std::vector<TileType> collisions_;  // [column * H + row]
  int w_ = 0;
  int h_ = 0;
  bool built_ = false;
};

}  // namespace game
