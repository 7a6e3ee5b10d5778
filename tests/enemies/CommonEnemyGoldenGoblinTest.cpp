#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyGoldenGoblin.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

using game::CommonEnemyGoldenGoblin;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kGoldenGoblin = 1110;
constexpr int kArea = 10102;

// The battle of area 10102 with the save's special enemy, the golden goblin,
// waiting there: its row is the table's first, due 3 s into the fight.
struct SpecialBattle {
  SpecialBattle() {
    // The battle's start loads the saved file: the record is saved first.
    game::SaveData& save = world->State<game::GlobalData>().SaveData;
    save.spEnemyLotData = game::SpEnemyLotData{true, kGoldenGoblin, kArea, 0};
    EXPECT_TRUE(save.Save());
    scene = bundles.StartAreaBattle(kArea);
    // No enemy bullet finds the familiar.
    if (scene != nullptr)
      game::BulletManager::Instance(*world)->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
  }
  game::GlobalData& global() { return world->State<game::GlobalData>(); }
  // Runs until the golden goblin is on the field.
  CommonEnemyGoldenGoblin* Goblin() {
    auto* registry = game::BattleEnemyManager::Instance(*world);
    CommonEnemyGoldenGoblin* found = nullptr;
    world->RunUntil(
        [&] {
          for (const auto& ref : registry->EnemyList())
            if (auto* g = dynamic_cast<CommonEnemyGoldenGoblin*>(ref.Get())) found = g;
          return found != nullptr;
        },
        600);
    return found;
  }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};
  game::Scene_Battle* scene = nullptr;
};

// Left unhit, the goblin hunts the familiar and at the move start of its
// last counted successful find (its template says the tenth; a count of 0
// or less reads as the first) runs away: invulnerable while it shrinks, END
// after 0.5 s, with no kill, no drops and the special enemy still undefeated.
TEST(CommonEnemyGoldenGoblin, ItsLastCountedFindMakesItEscape) {
  const struct {
    int vanish_find_count;
    int finds;
  } cases[] = {{0, 1}, {-2, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("vanish_find_count " + std::to_string(c.vanish_find_count));
    SpecialBattle s;
    ASSERT_NE(s.scene, nullptr);
    CommonEnemyGoldenGoblin* g = s.Goblin();
    ASSERT_NE(g, nullptr);
    game::EnemyTableManager::Instance(*s.world)->SetEnabled(false);  // no more waves
    EXPECT_EQ(g->vanish_find_count, 10) << "the template's count";
    g->vanish_find_count = c.vanish_find_count;
    engine::Ref<CommonEnemyGoldenGoblin> goblin(g);
    int finds = 0;
    bool was_found = g->Found();
    bool hunted_after_last = false;
    for (int i = 0; i < 6000 && goblin && !g->IsVanish(); ++i) {
      s.world->RunFixedSteps(1);
      if (g->Found() && !was_found) ++finds;
      if (finds == c.finds && g->GetState() == game::CommonEnemy::State::ATTACK) hunted_after_last = true;
      was_found = g->Found();
    }
    ASSERT_TRUE(goblin);
    ASSERT_TRUE(g->IsVanish());
    EXPECT_EQ(g->FindCount(), c.finds);
    EXPECT_EQ(finds, c.finds);
    EXPECT_FALSE(hunted_after_last) << "the escape comes at the move start of the find";
    EXPECT_TRUE(g->IsMuteki());
    int frames = 0;
    while (goblin && goblin->state != EState::END && frames < 120) {
      EXPECT_TRUE(goblin->IsMuteki());
      s.world->RunFrames(1);
      ++frames;
    }
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    s.world->RunFixedSteps(2);
    EXPECT_FALSE(goblin) << "removed after its END";
    EXPECT_EQ(game::BattleEnemyManager::Instance(*s.world)->EnemyDeadCountList().Find(kGoldenGoblin),
              nullptr);
    EXPECT_FALSE(game::BattleJewelManager::HasActiveObjects(*s.world)) << "no drops";
    EXPECT_FALSE(s.global().IsDefeatSpEnemy);
  }
}

// Its portal opens 3 s into the battle. Beaten by the sword, it marks the special enemy defeated:
// the won battle's result closes the waiting record and hands it to the area
// map as the one just defeated.
TEST(CommonEnemyGoldenGoblin, BeatenItClosesTheSpecialEnemyOffer) {
  SpecialBattle s;
  ASSERT_NE(s.scene, nullptr);
  const auto* table = game::EnemyTableManager::Instance(*s.world);
  ASSERT_FALSE(table->Table().empty());
  EXPECT_EQ(table->Table().front().enemy_id, kGoldenGoblin);
  ASSERT_NE(s.Goblin(), nullptr);
  EXPECT_GE(table->FrameCount(), 180);
  EXPECT_LE(table->FrameCount(), 182);
  EXPECT_EQ(testing_support::FightArea(*s.world, s.scene), game::BattleResultController::Mode::Win);
  EXPECT_FALSE(s.global().SaveData.spEnemyLotData.isOpenSPEnemy);
  ASSERT_TRUE(s.global().ClearSpEnemyData.has_value());
  EXPECT_EQ(s.global().ClearSpEnemyData->enemyID, kGoldenGoblin);
  EXPECT_EQ(s.global().ClearSpEnemyData->areaID, kArea);
  for (const auto& e : s.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
