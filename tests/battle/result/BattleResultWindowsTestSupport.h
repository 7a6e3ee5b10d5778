#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/battle/result/ResultTestWorld.h"

// The fixture of the result window tests (BattleResult*Test.cpp beside it).
namespace result_windows_test {

using result_test::ResultState;

class BattleResultWindowsTest : public result_test::ResultBattle {
 protected:
  game::BattleResultWindow1* w1() { return result()->Window1(); }
  game::BattleResultWindow2* w2() { return result()->Window2(); }
  // Taps the first window and runs until the second shows.
  void ToSecondWindow() {
    ASSERT_TRUE(result_test::TapResultWindow(*world()));
    ASSERT_TRUE(world()->RunUntil([&] { return result()->state() == ResultState::Result2; }, 120));
    world()->RunFrames(1);  // the window's start sequence runs on its first frame
  }
  // The seconds of the manual frames run so far.
  static constexpr double kFrame = 1.0 / 60.0;
};

}  // namespace result_windows_test
