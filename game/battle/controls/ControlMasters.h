#pragma once

namespace engine {
class World;
}

namespace game {

struct MstBasicMagic;
struct MstTsukaimaMagic;
struct MstBattleItem;

// The master rows the player's controls read, looked up in this one place so
// that the controllers stay light to build. Null when the row is missing.
class ControlMasters {
 public:
  static const MstBasicMagic* BasicMagic(engine::World& world, int mst_id);
  static const MstTsukaimaMagic* TsukaimaMagic(engine::World& world, int mst_id);
};

// A fill amount of value over maximum as reals; 0 for a maximum of 0, so no
// gauge ever shows a division by zero.
inline float FillOf(float value, float maximum) { return maximum != 0.0f ? value / maximum : 0.0f; }

}  // namespace game
