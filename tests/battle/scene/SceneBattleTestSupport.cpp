#include "tests/battle/scene/SceneBattleTestSupport.h"

#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/battle/ContentMasters.h"
#include "tests/support/game/ResultTap.h"

namespace scene_battle_test {

void SceneBattleTest::SetUp() {
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  ASSERT_NE(bundles.SetLoaderList(), nullptr);  // the relay area is bundle-only
}

void SceneBattleTest::PatchArea(int area_id, const nlohmann::json& patch) {
  battle_test::PatchContentRows(*world, "MstArea", area_id, patch);
}

void SceneBattleTest::StartBattle(int area_id, bool tutorial) {
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, area_id));
  game::MenuGameData::Instance(*world).IsTutorial = tutorial;
  ASSERT_TRUE(world->RunUntil([&] { return scene() && scene()->State() == State::CONTROLABLE; }, 600))
      << "state " << (scene() ? static_cast<int>(scene()->State()) : -1);
}

game::BattleAreaInfoView* SceneBattleTest::info() { return scene()->area_info_view.Get(); }

game::BattleTsukaimaObject* SceneBattleTest::familiar() {
  return scene()->GetCurrentPlayer()->TsukaimaObject();
}

game::EnemyTableManager* SceneBattleTest::table() { return game::EnemyTableManager::Instance(*world); }

void SceneBattleTest::AllWavesAppeared() {
  for (const auto& row : table()->Table()) table()->MarkCreated(row.mst_id);
}

game::EnemyObject* SceneBattleTest::RegisterEnemy() {
  auto* e = world->CreateObject("Enemy")->AddComponent<game::EnemyObject>();
  game::BattleEnemyManager::Instance(*world)->AddEnemy(e);
  return e;
}

void SceneBattleTest::RunToEnd() {
  ASSERT_TRUE(world->RunUntil(
      [&] {
        testing_support::TapResultWindow(*world);  // a player taps through the result
        return scene() != nullptr && scene()->State() == State::END;
      },
      2000));
}

}  // namespace scene_battle_test
