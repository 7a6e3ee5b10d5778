#pragma once
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "tests/battle/BattleTestWorld.h"

namespace game {
class MainGameSE;
}  // namespace game

// The fixture of the map script tests (MapScriptsTest.cpp, MapBackdropScriptsTest.cpp).
namespace map_scripts_test {

inline constexpr int kArea = 2001;

// The ending script on a small map: three credit enemies of two each
// (ids 11, 12, 13 named "a", "b", "c"), lines A (a#0, a#1), B (b#0 and a
// character of no judge name), an empty line judged before the roll, and
// line 4 C (c#0, c#1); a credit phase of 10 + 600 steps and a 5-step close.
class EndingScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  game::BattleMapCustomController00002001* Make(nlohmann::json monster_ids = {11, 12, 13});
  engine::SceneObject* Find(game::BattleMapCustomController00002001* s, const char* path);
  int Particles(game::BattleMapCustomController00002001* s, const char* name);
  int JewelTotal();
  // Runs steps up to the credit counter value (in the credit phase).
  void RunToCredit(game::BattleMapCustomController00002001* s, int cnt);

  battle_test::BattleWorld w;
  game::MainGameSE* se = nullptr;
};

}  // namespace map_scripts_test
