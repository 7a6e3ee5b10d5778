#pragma once

namespace game {

// The four grid directions an enemy steps or faces in (up is +y); kept apart
// so that the path search and the walking enemy share it without each other.
// The walking enemy names it CommonEnemy::Direction.
enum class EnemyDirection : int { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

// The tile offset of a direction: UP (0, +1), DOWN (0, -1), LEFT (-1, 0),
// RIGHT (+1, 0), NONE none.
struct TileOffset {
  int x = 0;
  int y = 0;
};
constexpr TileOffset OffsetOf(EnemyDirection d) {
  switch (d) {
    case EnemyDirection::UP:
      return {0, 1};
    case EnemyDirection::DOWN:
      return {0, -1};
    case EnemyDirection::LEFT:
      return {-1, 0};
    case EnemyDirection::RIGHT:
      return {1, 0};
    default:
      return {};
  }
}

}  // namespace game
