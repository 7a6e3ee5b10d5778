#include "tests/battle/controls/BattleControlsTestSupport.h"

#include <string>

#include "tests/battle/ContentMasters.h"

namespace battle_controls_test {

void BattleControlsTest::PatchMaster(const std::string& table, int mst_id, const nlohmann::json& patch) {
  battle_test::PatchContentRows(*world, table, mst_id, patch);
}

void BattleControlsTest::StartBattle(int width, int height) {
  input().SetScreenSize(width, height);
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 1001));
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600));
}

}  // namespace battle_controls_test
