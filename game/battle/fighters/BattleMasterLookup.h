#pragma once
#include <vector>

namespace engine {
class World;
}

namespace game {

struct MstAttack;
struct MstBuffDebuff;
struct MstEnemy;

// The master rows that the battle objects read, looked up in this one place:
// the World's table set is a large template, and reading it here keeps every
// other battle file light to build. Null or empty when a row or table is missing.
class BattleMasterLookup {
 public:
  static const MstAttack* Attack(engine::World& world, int mst_id);
  static const std::vector<MstAttack>& Attacks(engine::World& world);
  static const MstBuffDebuff* BuffDebuff(engine::World& world, int mst_id);
  static const std::vector<MstBuffDebuff>& BuffDebuffs(engine::World& world);
  static const MstEnemy* Enemy(engine::World& world, int mst_id);
};

}  // namespace game
