#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/BattleTestWorld.h"

namespace game {
class MainGameSE;
}  // namespace game

// The fixture of the pickup factory tests (PickupFactoryTest.cpp,
// PickupBoxAndDropTest.cpp).
namespace pickup_factory_test {

inline constexpr const char* kOrb100 = "Prefabs/BattleExpOrb/BattleExpOrb100";
inline constexpr const char* kOrb10 = "Prefabs/BattleExpOrb/BattleExpOrb010";
inline constexpr const char* kOrb1 = "Prefabs/BattleExpOrb/BattleExpOrb001";
inline constexpr const char* kJewel100 = "Prefabs/BattleJewel/BattleJewel100";
inline constexpr const char* kJewel10 = "Prefabs/BattleJewel/BattleJewel010";
inline constexpr const char* kJewel1 = "Prefabs/BattleJewel/BattleJewel001";
inline constexpr const char* kBox1 = "Prefabs/BattleTreasureBox/BattleTreasureBox1";
inline constexpr const char* kBox2 = "Prefabs/BattleTreasureBox/BattleTreasureBox2";
inline constexpr const char* kBox3 = "Prefabs/BattleTreasureBox/BattleTreasureBox3";

// A battle World (CONTROLABLE) with the three managers, the one-shot sound
// throttle and factories made from the game's own pickup templates.
class PickupWorld {
 public:
  PickupWorld();

  static nlohmann::json Item(int id, int rarity);

  // A factory object of that type with those template paths and counters
  // at (10 * i, 400) under it; its field naming them is target or targets.
  engine::SceneObject* MakeFactory(const std::string& type, const std::vector<std::string>& source,
                                   int counters = 1);

  template <class Manager, class Object>
  std::vector<int> ActiveKeys() {
    std::vector<int> keys;
    if (Manager* m = Manager::Instance(*w))
      for (const auto& r : m->ActiveObjects())
        if (const auto* o = dynamic_cast<const Object*>(r.Get())) keys.push_back(o->PoolKey());
    return keys;
  }

  battle_test::BattleWorld w;
  game::MainGameSE* se = nullptr;
};

struct SplitCase {
  const char* name;
  std::vector<std::string> source;
  int total;
  std::vector<int> pieces;  // the values created, in creation order
};

const std::vector<SplitCase>& SplitCases();

}  // namespace pickup_factory_test
