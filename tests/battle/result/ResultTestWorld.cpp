/*
 * Steps a battle world through what a result test needs: boot, an area's battle, the opened result
 * and the taps that end it. Fresh must come first, as every other helper works on its world.
 */
#include "tests/battle/result/ResultTestWorld.h"

#include <memory>
#include <string>

#include "tests/battle/ContentMasters.h"

namespace result_test {

void ResultBattle::Fresh() {
  // Destroys the old world before the new one is built, so the two never exist at once.
  world_.reset();
  world_ = std::make_unique<testing_support::GameWorld>();
  finished = 0;
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world()));
}

void ResultBattle::PatchArea(int area_id, const nlohmann::json& patch) {
  battle_test::PatchContentRows(*world(), "MstArea", area_id, patch);
}

void ResultBattle::StartBattle(int area_id, bool tutorial) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world(), area_id));
  game::MenuGameData::Instance(*world()).IsTutorial = tutorial;
  ASSERT_TRUE(world()->RunUntil(
      [&] { return scene() && scene()->State() == game::Scene_Battle::STATE::CONTROLABLE; }, 600));
  // A few counted steps, so that a time goal of 0 seconds fails.
  world()->RunFrames(3);
}

void ResultBattle::OpenResult(Mode mode) {
  game::BattleResultController::Create(*world(), mode, [this] { ++finished; });
  ASSERT_TRUE(world()->RunUntil([&] { return result() && result()->state() == ResultState::Result1; }, 60));
  world()->RunFrames(1);  // the window's start sequence runs on its first frame
}

void ResultBattle::TapThrough() {
  ASSERT_TRUE(world()->RunUntil(
      [&] {
        // Taps at every check, so a tap that comes too early is simply repeated until the callback
        // has raised finished.
        TapResultWindow(*world());
        return finished > 0;
      },
      600));
}

}  // namespace result_test
