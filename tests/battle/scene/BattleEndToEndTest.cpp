#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/support/TestWorld.h"

using State = game::Scene_Battle::STATE;

namespace {

// The script's frames (World frame numbers): a slash from the left across
// the enemy and back onto it, the finger held still there, its release, then
// the shield button held.
constexpr std::int64_t kSlashBegin = 400;
constexpr std::int64_t kSlashEnd = 411;  // the finger comes to rest on the enemy
constexpr std::int64_t kRelease = 462;   // 50 still frames after the slash
constexpr std::int64_t kShieldDown = 600;
constexpr std::int64_t kShieldUp = 630;
constexpr std::int64_t kLastFrame = 700;
constexpr std::int64_t kStillSteps = 40;

// The first demo area's battle as the executable starts it, fed by a touch
// script; one enemy of the area's pool stands at battle (0, 150).
class BattleEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    script_ = engine::InputScript::Load(
        std::filesystem::path(TEST_FIXTURE_DIR) / "battle" / "area1001_input.json", error);
    ASSERT_TRUE(script_) << error;
    script_->ApplyScreen(engine::Input::Of(*world));
    ASSERT_TRUE(game::Scene_BattleDirectStart::Begin(*world, 1001));
  }

  // Runs frames, the script's touches fed before each, up to and including that frame.
  void RunTo(std::int64_t frame) {
    while (world->time().frame_count < frame) {
      script_->Feed(engine::Input::Of(*world), world->time().frame_count + 1);
      world->RunFrames(1);
    }
  }

  game::Scene_Battle* scene() { return game::Scene_Battle::Instance(*world); }
  game::BattlePlayerController* player() { return scene()->GetCurrentPlayer(); }

  testing_support::GameWorld world;
  std::optional<engine::InputScript> script_;
};

TEST_F(BattleEndToEnd, SlashAimShotAndShieldOnTheDemoArea) {
  while (world->time().frame_count < kSlashBegin - 1 &&
         !(scene() != nullptr && scene()->State() == State::CONTROLABLE))
    RunTo(world->time().frame_count + 1);
  ASSERT_TRUE(scene() != nullptr && scene()->State() == State::CONTROLABLE)
      << "the battle is not running by frame " << kSlashBegin - 1;

  auto* table = game::EnemyTableManager::Instance(*world);
  ASSERT_NE(table, nullptr);
  game::EnemyObject* enemy = table->GetPoolEnemy(1010);
  ASSERT_NE(enemy, nullptr);
  enemy->object().SetActive(true);
  // Its hit point (the ground point raised by the body offset) at (0, 150).
  enemy->x = 0;
  enemy->y = 150 - game::EnemyObject::kBodyOffset;
  enemy->global_position->SetLocalPosition({enemy->x, enemy->y, 0});
  enemy->HP = enemy->HPMax = 100000;
  enemy->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
  auto* enemies = game::BattleEnemyManager::Instance(*world);
  ASSERT_NE(enemies, nullptr);
  enemies->AddEnemy(enemy);
  game::BattleMagicArrowController* arrows = player()->ArrowController();
  game::BattleTsukaimaObject* familiar = player()->TsukaimaObject();

  // The slash takes HP and every sword hit charges the arrows.
  RunTo(kSlashEnd + 1);
  const int after_slash = enemy->HP;
  EXPECT_LT(after_slash, 100000);
  EXPECT_GT(arrows->Charge(), 0);

  // The still finger lays the sword's particles where it rests.
  RunTo(kSlashEnd + 5);
  game::BattleParticleObject* sword_particle =
      game::BattleParticleFactory::Instance(*world)->Find("Particle_Sword");
  ASSERT_NE(sword_particle, nullptr);
  ASSERT_NE(sword_particle->global_position.Get(), nullptr);
  EXPECT_EQ(sword_particle->global_position->LocalPosition(), (engine::Vec3{0, 150, 0}));

  // Held still, the touch turns into an aim on the enemy.
  RunTo(kSlashEnd + kStillSteps + 2);
  ASSERT_TRUE(arrows->IsActive());
  RunTo(kRelease - 1);
  const int before_shot = enemy->HP;
  EXPECT_EQ(arrows->Pos().x, 0.0f);
  EXPECT_EQ(arrows->Pos().y, 150.0f);

  // The release shoots; the arrows fly to the aim point and hit the enemy.
  RunTo(kShieldDown - 1);
  EXPECT_FALSE(arrows->IsActive());
  EXPECT_LT(enemy->HP, before_shot);

  // The shield button: down, the shield raised while held, up.
  const std::size_t log_before = world.log.Entries().size();
  RunTo(kShieldDown + 10);
  EXPECT_NE(familiar->shield.Get(), nullptr);
  EXPECT_EQ(player()->ShieldController()->state(), game::BattleMagicShieldController::State::Active);
  RunTo(kShieldUp + 5);
  EXPECT_EQ(familiar->shield.Get(), nullptr);
  std::size_t down = 0, up = 0;
  const auto& entries = world.log.Entries();
  for (std::size_t i = log_before; i < entries.size(); ++i) {
    if (entries[i].line == "OnPointerDown" && down == 0) down = i;
    if (entries[i].line == "OnPointerUp" && up == 0) up = i;
  }
  EXPECT_NE(down, 0u);
  EXPECT_GT(up, down);

  RunTo(kLastFrame);
  for (const auto& e : world.log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.line;
}

}  // namespace
