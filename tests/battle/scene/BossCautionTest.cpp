#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

constexpr int kBossRow = 1010504;  // area 10105's boss, after every enemy before it is down
constexpr int kCautionOnce = 15;
constexpr int kCautionLoop = 16;
constexpr int kCautionSe = 1039;

// Records, per fixed step, the music started on BGM and the battle sounds
// asked for (made after the battle scene, so it runs after its actors).
struct CautionSpy : engine::Component {
  struct Heard {
    std::int64_t step;
    int id;
  };
  std::vector<Heard> music;
  std::vector<Heard> se;
  void FixedUpdate() override {
    const std::int64_t step = world().time().fixed_step_count;
    if (const auto* snd = game::Snd::Instance(world()))
      for (const auto& q : snd->Queue())
        if (q.ev == game::Snd::SndObj::EVENT::PLAY && q.ch == game::Snd::CH::BGM)
          music.push_back({step, q.id});
    if (const auto* s = game::MainGameSE::Instance(world()))
      for (int id : s->SEQueue())
        if (id == kCautionSe) se.push_back({step, id});
  }
};

std::vector<int> Ids(const std::vector<CautionSpy::Heard>& heard) {
  std::vector<int> ids;
  for (const auto& h : heard) ids.push_back(h.id);
  return ids;
}

// The boss row of area 10105 opens its portal with the warning: the banner
// shows, fades in, plays the warning music and 0.75 s later its sound, and
// hides after its designer time. A warning while it shows is dropped; one
// after it plays again.
TEST(BossCaution, TheBannerShowsForItsTimeHidesAndLetsTheNextWarningPlay) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, 10105);
  ASSERT_NE(scene, nullptr);
  auto* table = game::EnemyTableManager::Instance(*world);
  ASSERT_NE(table, nullptr);
  // Only the boss row is left to come: the field stays empty until its time.
  for (const auto& row : table->Table())
    if (row.mst_id != kBossRow) table->MarkCreated(row.mst_id);
  engine::SceneObject* banner = scene->boss_caution.Get();
  ASSERT_NE(banner, nullptr);
  auto* picture = banner->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  auto* spy = world->CreateObject("CautionSpy")->AddComponent<CautionSpy>();

  ASSERT_TRUE(world->RunUntil([&] { return banner->activeSelf(); }, 60 * 60)) << "the boss row's warning";
  EXPECT_TRUE(table->IsAlreadyCreate(kBossRow));
  const std::int64_t shown_at = world->time().fixed_step_count;
  EXPECT_EQ(Ids(spy->music), std::vector<int>{kCautionOnce}) << "a NormalBoss row: the warning once";
  world->RunFrames(30);
  EXPECT_GT(picture->color.a, 0.5f) << "faded in";
  world->RunFrames(30);
  ASSERT_EQ(spy->se.size(), 1u);
  EXPECT_NEAR(static_cast<double>(spy->se[0].step - shown_at), 45, 2) << "its sound 0.75 s after it shows";

  // A second warning while it shows is dropped, music included.
  scene->PlayBossCaution(true);
  world->RunFrames(60);
  EXPECT_EQ(Ids(spy->music), std::vector<int>{kCautionOnce});
  EXPECT_EQ(spy->se.size(), 1u);

  ASSERT_TRUE(world->RunUntil([&] { return !banner->activeSelf(); }, 600)) << "the banner hides itself";
  EXPECT_NEAR(static_cast<double>(world->time().fixed_step_count - shown_at), 180, 2) << "after 3 s";

  // The next warning plays as the first did.
  scene->PlayBossCaution(true);
  EXPECT_TRUE(banner->activeSelf());
  world->RunFrames(60);
  EXPECT_EQ(Ids(spy->music), (std::vector<int>{kCautionOnce, kCautionLoop}));
  EXPECT_EQ(Ids(spy->se), (std::vector<int>{kCautionSe, kCautionSe}));
}

}  // namespace
