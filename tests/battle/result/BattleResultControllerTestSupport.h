#pragma once
#include <gtest/gtest.h>

#include "tests/battle/result/ResultTestWorld.h"

namespace game {
class BattleCardControllerParent;
struct QuestAreaData;
}  // namespace game

// The fixture of the result controller tests (BattleResultController*Test.cpp).
namespace result_controller_test {

class BattleResultControllerTest : public result_test::ResultBattle {
 protected:
  // Area 10101 (a normal quest's world) with its goals set so that exactly
  // `goals` of the three hold for a won battle.
  void StartWithGoals(int goals);
  void Gather(int jewels, int orbs);
  game::QuestAreaData* Record();
  void SeedRecord(int clear_state, int jewel_max, int exp_max);
  // The battle scene's card row (a fresh one when the scene has none).
  game::BattleCardControllerParent* AddCardRow();
  static constexpr int kArea = 10101;
};

}  // namespace result_controller_test
