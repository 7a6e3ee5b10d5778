#include <cstdint>
#include <vector>

#include "engine/draw/SpriteRenderer.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/frame/icons/AreaIcon.h"
#include "tests/menus/AreaMapTestWorld.h"
#include "tests/support/game/ActAsFamilies.h"
#include "tests/support/game/ResultTap.h"

namespace menus_test {
namespace {

using BattleState = game::Scene_Battle::STATE;

// The whole loop of a first win: area 10101 started as the --battle flag
// starts it, won through the real hit pass, the result tapped through; the
// map opens on area 10102, unlocks it after the clear banner, and a tap on
// the area and on Battle start leads into its battle.
class AreaMapEndToEnd : public AreaMapTest {
 protected:
  void SetUp() override {}  // the battle start brings the services and the save up
  game::Scene_Battle* Battle() { return game::Scene_Battle::Instance(*world); }
};

TEST_F(AreaMapEndToEnd, FirstWinOpensTheNextAreaAndItsBattleStarts) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::Begin(*world, 10101));
  std::vector<std::int64_t> seen;
  bool won = false;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        game::Scene_Battle* b = Battle();
        if (b != nullptr && b->State() == BattleState::CONTROLABLE)
          testing_support::ActAsFamilies(*world, seen, [](game::EnemyObject*) { return false; });
        if (b != nullptr && b->ResultMode() == game::BattleResultController::Mode::Win) won = true;
        testing_support::TapResultWindow(*world);
        return Map() != nullptr;
      },
      200 * 60))
      << "the map never opened";
  EXPECT_TRUE(won);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  EXPECT_EQ(game::PlayerQuestManager::GetAreaMedalType(*world, 10101) >= 2, true);

  ASSERT_TRUE(world->RunUntil([&] { return Map()->State() == MapState::CONTROLABLE; }, 120));
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  game::AreaSelectIcon* next = Icon(1);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->button.Get()->IsInteractable()) << "locked until the unlock";
  EXPECT_TRUE(Blocked());
  ASSERT_TRUE(world->RunUntil([&] { return FindNamed("AreaClearEffect") != nullptr; }, 120));
  ASSERT_TRUE(world->RunUntil([&] { return next->button.Get()->IsInteractable(); }, 7 * 60));
  ASSERT_TRUE(world->RunUntil([&] { return !Blocked(); }, 60));

  TapArea(0);
  EXPECT_EQ(menu().SelectedAreaID, 10101);
  TapArea(1);
  EXPECT_EQ(menu().SelectedAreaID, 10102);
  TapButton("BattleStartButton");
  ASSERT_TRUE(world->RunUntil(
      [&] {
        game::Scene_Battle* b = Battle();
        return b != nullptr && b->MstArea() != nullptr && b->MstArea()->mst_id == 10102 &&
               b->State() == BattleState::CONTROLABLE;
      },
      900))
      << "the battle of 10102 never started";
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
}  // namespace menus_test
