#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/WallClock.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemySoapBubbleFish.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/game/AreaBattle.h"
#include "tests/support/game/FightArea.h"

using Fish = game::CommonEnemySoapBubbleFish;
using Action = game::CommonEnemySoapBubbleFish::ActionState;
using EState = game::EnemyObject::EnemyObjectState;
using Tile = game::BattleMapController::TileType;
using State = game::Scene_Battle::STATE;

namespace {

constexpr int kFish = 7020;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

game::MstEnemyAction ActionNo(int no) {
  game::MstEnemyAction a;
  a.actionNo = no;
  return a;
}

// The fish of the rainy hollow's pond (area 10103), made from its pooled
// template on the pond's tile (3, 1); frames run as a headless run's (the
// wall clock moving with them), with a player tapping through talk.
class SoapBubbleFishTest : public ::testing::Test {
 protected:
  void Frame() {
    if (engine::ManualWallClock* clock = b.world->manual_clock()) clock->Set(clock->NowMillis() + 17);
    testing_support::TapBattleTalk(*b.world);
    b.world->RunFrames(1);
  }
  bool Until(const std::function<bool()>& pred, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  // A fish past its entrance and talk, idle under water on a tile, with
  // HP for many hits; the test draws its actions (its lottery taken away
  // once the action drawn during the talk has ended, so an ended action
  // leaves it idle).
  Fish* Swimming() {
    Fish* fish = b.Spawn<Fish>(kFish, 3, 1, 3);
    if (fish == nullptr) return nullptr;
    const engine::Ref<Fish> ref(fish);
    EXPECT_TRUE(Until([&] { return ref && fish->state == EState::CONTROLABLE && Controlable(); }, 1200));
    if (!ref) return nullptr;
    fish->action_selector.Reset();
    fish->HP = fish->HPMax = 1000000;
    b.world->RunUntil([&] { return fish->Action() == Action::None; }, 1000);
    if (fish->IsFaceOut()) {
      Run(fish, 15);
      b.world->RunUntil([&] { return fish->Action() == Action::None; }, 100);
    }
    EXPECT_TRUE(fish->IsMuteki());
    EXPECT_EQ(fish->GetState(), game::CommonEnemy::State::MOVE_START);
    return fish;
  }
  void Run(Fish* fish, int no) {
    const game::MstEnemyAction a = ActionNo(no);
    fish->AfterLot(&a);
  }
  bool Controlable() const { return b.scene->State() == State::CONTROLABLE; }
  // A familiar's sword slash at the fish through the real hit pass; the HP it took.
  int Slash(Fish* fish) {
    const int before = fish->HP;
    const engine::Vec3 p = fish->GetDamagePosition() + fish->collision_objects[0]->LocalPosition();
    game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
    b.world->RunFixedSteps(2);
    b.world->RunUntil([&] { return fish->state != EState::STUN; }, 600);
    return before - fish->HP;
  }

  kind_test::AreaBattle b{10103};
};

// The entrance grows the fish in under water; when it has grown the fish
// becomes controllable and its talk holds the battle, and the music of its
// wave row starts, looped, only once the talk has been tapped through.
TEST_F(SoapBubbleFishTest, ItsTalkHoldsTheBattleAndItsMusicStartsWhenTheTalkEnds) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = b.Spawn<Fish>(kFish, 3, 1, 3);
  ASSERT_NE(fish, nullptr);
  fish->changeBGM = 6;  // the row's music
  b.world->RunFixedSteps(1);
  EXPECT_EQ(fish->state, EState::APPEAR);
  EXPECT_TRUE(fish->IsMuteki());
  ASSERT_TRUE(Until([&] { return b.scene->State() == State::STORY; }, 60));
  EXPECT_EQ(fish->state, EState::CONTROLABLE);
  EXPECT_EQ(fish->GetState(), game::CommonEnemy::State::MOVE_START) << "both entrance completions ran";
  EXPECT_TRUE(fish->IsMuteki()) << "still under water";
  const game::Snd* snd = game::Snd::Instance(*b.world);
  auto bgm = [&] {
    const engine::AudioSource* s = snd->Player(game::Snd::CH::BGM).source();
    return s && s->Clip() ? s->Clip()->name : std::string();
  };
  Frame();
  EXPECT_EQ(bgm().find("bgm_06"), std::string::npos) << "no music before the talk ends";
  ASSERT_TRUE(Until([&] { return Controlable(); }, 1200)) << "the talk hands the battle back";
  EXPECT_TRUE(b.world.log.Contains("BattleTalkController: talk group 22"));
  Until([&] { return bgm().find("bgm_06") != std::string::npos; }, 10);
  EXPECT_NE(bgm().find("bgm_06"), std::string::npos) << bgm();
  EXPECT_TRUE(snd->Player(game::Snd::CH::BGM).source()->loop);
}

// A fish killed while it grows in stays dead: its entrance's end neither
// makes it controllable again nor starts its talk, and it counts one kill.
TEST_F(SoapBubbleFishTest, AFishKilledDuringItsGrowthStaysDeadWithOneKill) {
  ASSERT_TRUE(b.Ready());
  const engine::Ref<Fish> fish(b.Spawn<Fish>(kFish, 3, 1, 3));
  ASSERT_TRUE(fish);
  b.world->RunFixedSteps(10);
  auto* registry = game::BattleEnemyManager::Instance(*b.world);
  registry->ForceKillEnemy(kFish);
  for (int i = 0; i < 90; ++i) {
    Frame();
    if (fish) {
      EXPECT_NE(fish->state, EState::CONTROLABLE) << "frame " << i;
    }
    EXPECT_NE(b.scene->State(), State::STORY) << "frame " << i;
  }
  const auto& kills = registry->EnemyDeadCountList();
  const int* killed = kills.Find(kFish);
  ASSERT_NE(killed, nullptr);
  EXPECT_EQ(*killed, 1);
}

// FaceOut with a familiar within one tile on both axes is cancelled at once
// with the info line, the fish staying under water; farther off it surfaces.
TEST_F(SoapBubbleFishTest, FaceOutBesideAFamiliarIsCancelledAtOnce) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = Swimming();
  ASSERT_NE(fish, nullptr);
  struct Case {
    int dx, dy;
    bool cancelled;
  };
  for (const Case c : {Case{-1, -1, true}, Case{1, 1, true}, Case{0, 1, true}, Case{-2, 0, false},
                       Case{0, 2, false}, Case{2, -2, false}}) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    b.FamiliarAt(fish->tileX + c.dx, fish->tileY + c.dy);
    const std::size_t lines = b.world.log.Entries().size();
    Run(fish, 5);
    b.world->RunFixedSteps(1);
    bool logged = false;
    for (std::size_t i = lines; i < b.world.log.Entries().size(); ++i)
      logged = logged || b.world.log.Entries()[i].line == "ツカイマに近いので中止";
    EXPECT_EQ(logged, c.cancelled);
    EXPECT_EQ(fish->IsMuteki(), c.cancelled);
    EXPECT_EQ(fish->IsFaceOut(), !c.cancelled);
    EXPECT_EQ(fish->Action(), c.cancelled ? Action::None : Action::FaceOut);
    if (!c.cancelled) {
      EXPECT_GT(Slash(fish), 0) << "surfaced, it can be hit";
      Run(fish, 15);  // FaceIn
      b.world->RunFixedSteps(60);
      EXPECT_TRUE(fish->IsMuteki());
      EXPECT_FALSE(fish->IsFaceOut());
      EXPECT_EQ(Slash(fish), 0) << "under water again";
    }
  }
}

// A leap toward a familiar beyond the pond's columns finds no Water in its
// 30 draws and is dropped before anything moves.
TEST_F(SoapBubbleFishTest, ALeapWithNoWaterInItsDrawsIsDroppedBeforeAnythingMoves) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = Swimming();
  ASSERT_NE(fish, nullptr);
  b.FamiliarAt(5, -3);  // a right leap draws only column 5, dry
  const float x = fish->x, y = fish->y;
  const int tx = fish->tileX, ty = fish->tileY;
  Run(fish, 6);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(fish->Action(), Action::None);
  EXPECT_EQ(fish->JumpGoal(), (engine::Vec2{-99, -99}));
  EXPECT_EQ(b.Queued(), 0) << "no splash";
  EXPECT_TRUE(fish->IsMuteki());
  EXPECT_EQ(fish->x, x);
  EXPECT_EQ(fish->y, y);
  EXPECT_EQ(fish->tileX, tx);
  EXPECT_EQ(fish->tileY, ty);
}

// A familiar in the fish's own column makes it leap left; it can be hit in
// mid-leap, slams the familiar's tile at the relay, lands on a Water tile of
// the drawn goal and is invulnerable again when its final splash is queued
// there.
TEST_F(SoapBubbleFishTest, ALeapGoesOverTheFamiliarIntoWaterAndSplashesUnderCover) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = Swimming();
  ASSERT_NE(fish, nullptr);
  const auto* map = game::BattleMapController::Instance(*b.world);
  b.FamiliarAt(fish->tileX, -3);
  Run(fish, 6);
  b.world->RunFixedSteps(1);
  ASSERT_EQ(fish->Action(), Action::Jump);
  EXPECT_EQ(fish->Dir(), game::CommonEnemy::Direction::LEFT);
  const engine::Vec2 goal = fish->JumpGoal();
  const engine::Vec2 relay = fish->JumpRelay();
  EXPECT_EQ(relay, (engine::Vec2{static_cast<float>(fish->tileX), -3.0f}));
  EXPECT_LE(goal.x, relay.x);
  EXPECT_GE(goal.x, -4.0f);
  EXPECT_EQ(map->GetCollisionCenter(static_cast<int>(goal.x), static_cast<int>(goal.y)), Tile::Water);
  EXPECT_EQ(b.NewBullets(Fish::kSplash).size(), 0u);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(b.NewBullets(Fish::kSplash).size(), 1u) << "the take-off splash";
  EXPECT_GT(Slash(fish), 0) << "in mid-leap it can be hit";

  int steps = 0;
  bool slammed = false;
  while (fish->ActionPhase() < 3 && steps < 200) {
    const int phase = fish->ActionPhase();
    b.world->RunFixedSteps(1);
    ++steps;
    for (game::CommonBullet* slam : b.NewBullets(Fish::kBodySlam)) {
      slammed = true;
      EXPECT_EQ(slam->x, relay.x * 50.0f);
      EXPECT_EQ(slam->y, relay.y * 50.0f);
    }
    if (phase == 2 && fish->ActionPhase() == 3) {
      EXPECT_TRUE(fish->IsMuteki()) << "covered when the final splash is queued";
      EXPECT_EQ(b.Queued(), 1);
    }
  }
  EXPECT_TRUE(slammed);
  EXPECT_EQ(fish->tileX, static_cast<int>(goal.x));
  EXPECT_EQ(fish->tileY, static_cast<int>(goal.y));
  EXPECT_EQ(fish->high, 0.0f);
  b.world->RunFixedSteps(1);
  const auto landing = b.NewBullets(Fish::kSplash);
  ASSERT_EQ(landing.size(), 1u);
  EXPECT_EQ(landing[0]->x, goal.x * 50.0f);
  EXPECT_EQ(landing[0]->y, goal.y * 50.0f);
  EXPECT_EQ(Slash(fish), 0) << "back under water";
}

// Bubble: after its 36-step charge it blows a bubble every 4 steps of its
// 250, at counts 0, 4, ..., 248 (63 bubbles), from 20 below the fish at
// speed 6 on a whole-degree course; then it rests 160 steps.
TEST_F(SoapBubbleFishTest, BubbleBlowsSixtyThreeBubblesOnTheirCounts) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = Swimming();
  ASSERT_NE(fish, nullptr);
  b.FamiliarAt(0, -5);
  Run(fish, 11);
  std::vector<int> counts;
  int made = 0;
  int steps = 0;
  while (fish->Action() == Action::Bubble && steps < 600) {
    const int phase = fish->ActionPhase(), count = fish->ActionCnt();
    b.world->RunFixedSteps(1);
    ++steps;
    if (b.Queued() > 0) {
      EXPECT_EQ(phase, 1);
      counts.push_back(count);
    }
    for (game::CommonBullet* bubble : b.NewBullets(Fish::kBubble)) {
      ++made;
      EXPECT_FLOAT_EQ(bubble->Speed(), 6.0f);
      EXPECT_EQ(bubble->Degree(), std::floor(bubble->Degree()));
      EXPECT_LE(std::hypot(bubble->x - fish->x, bubble->y - (fish->y - 20.0f)), 6.01f) << "from (x, y - 20)";
    }
  }
  std::vector<int> expected;
  for (int c = 0; c <= 248; c += 4) expected.push_back(c);
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(made, 63);
  EXPECT_EQ(steps, 36 + 1 + 250 + 1 + 160 + 1);
}

// A swim of three tiles moves the fish three tiles over Water, then ends
// with the count of tiles swum back at 0.
TEST_F(SoapBubbleFishTest, ASwimCountsItsTilesOverWater) {
  ASSERT_TRUE(b.Ready());
  Fish* fish = Swimming();
  ASSERT_NE(fish, nullptr);
  const auto* map = game::BattleMapController::Instance(*b.world);
  Run(fish, 3);
  int tiles = 0;
  int tx = fish->tileX, ty = fish->tileY;
  for (int i = 0; i < 600 && fish->Action() == Action::Swim3; ++i) {
    b.world->RunFixedSteps(1);
    if (fish->tileX != tx || fish->tileY != ty) {
      ++tiles;
      tx = fish->tileX;
      ty = fish->tileY;
      EXPECT_EQ(map->GetCollisionCenter(tx, ty), Tile::Water) << tx << "," << ty;
    }
    EXPECT_TRUE(fish->IsMuteki());
  }
  EXPECT_EQ(fish->Action(), Action::None);
  EXPECT_EQ(tiles, 3);
  EXPECT_EQ(fish->SwimCount(), 0);
  // Without its lottery the fish idles under water, warned of once.
  b.world->RunFixedSteps(30);
  EXPECT_EQ(fish->Action(), Action::None);
  int warnings = 0;
  for (const auto& e : b.world.log.Entries())
    warnings += e.line.find("has no EnemyActionSelector") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

// A fish whose row lets it find the familiar at once and lunge from two
// tiles: a swim that ends a tile with a lunge runs the lunge to its end and
// finishes, so the fish is not left in its swim (and under cover) for good.
TEST(SoapBubbleFishLunge, ASwimThatMeetsALungeRunsItThroughAndEnds) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  std::ifstream file(std::filesystem::path(TEST_FIXTURE_DIR) / ".." / ".." / "content" / "master" /
                     "MstEnemy.json");
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json rows = nlohmann::json::parse(text.str());
  for (auto& row : rows)
    if (row["mst_id"] == kFish) {
      row["attackdistance"] = 2;
      row["find"] = 100;
    }
  ASSERT_TRUE(game::MasterAccess(*world).SetMaster("MstEnemy", rows.dump()));
  ASSERT_NE(bundles.SetLoaderList(), nullptr);
  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(*world, 10103));
  ASSERT_TRUE(world->RunUntil(
      [&] {
        const auto* scene = game::Scene_Battle::Instance(*world);
        return scene != nullptr && scene->State() == State::CONTROLABLE;
      },
      600));
  auto* scene = game::Scene_Battle::Instance(*world);
  game::EnemyTableManager::Instance(*world)->SetEnabled(false);
  game::BulletManager::Instance(*world)->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
  game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
  familiar->tileX = 3;
  familiar->tileY = -1;  // the bank below the right-hand pond

  game::MstBattleEnemyTable row;
  row.enemy_id = kFish;
  row.pos_x = 3;
  row.pos_y = 1;
  row.lv_vital = row.lv_atk = row.lv_def = 3;
  auto* fish = dynamic_cast<Fish*>(game::EnemyFactory::Instance(*world)->Create(
      row, game::EnemyTableManager::Instance(*world)->GetPoolEnemy(kFish), 0));
  ASSERT_NE(fish, nullptr);
  const engine::Ref<Fish> ref(fish);
  engine::ManualWallClock* clock = world->manual_clock();
  ASSERT_TRUE(world->RunUntil(
      [&] {
        clock->Set(clock->NowMillis() + 17);
        testing_support::TapBattleTalk(*world);
        return ref && fish->state == EState::CONTROLABLE && scene->State() == State::CONTROLABLE;
      },
      1200));
  fish->action_selector.Reset();
  world->RunUntil([&] { return fish->Action() == Action::None; }, 1000);
  if (fish->IsFaceOut()) {
    const game::MstEnemyAction in = ActionNo(15);
    fish->AfterLot(&in);
    world->RunUntil([&] { return fish->Action() == Action::None; }, 100);
  }

  int lunges = 0;
  for (int swim = 0; swim < 6 && lunges == 0; ++swim) {
    const game::MstEnemyAction a = ActionNo(4);
    fish->AfterLot(&a);
    int steps = 0;
    while (fish->Action() == Action::Swim4 && steps < 1500) {
      world->RunFixedSteps(1);
      ++steps;
      const auto s = fish->GetState();
      if (s == game::CommonEnemy::State::ATTACK || s == game::CommonEnemy::State::ATTACK_BACK) ++lunges;
    }
    EXPECT_EQ(fish->Action(), Action::None) << "swim " << swim << " ended";
  }
  EXPECT_GT(lunges, 0) << "a lunge met the swim";
  EXPECT_EQ(fish->GetState(), game::CommonEnemy::State::MOVE_START);
}

}  // namespace
