#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/bullets/BulletAnimator.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/BattleState.h"
#include "game/data/MasterAccess.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

using nlohmann::json;
using State = game::Scene_Battle::STATE;

namespace {

// The first demo area's battle, running, with the pickup factories of the
// battle scene.
class PickupFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testing_support::StartAreaBattle(*world, 1001), nullptr);
    player = game::Scene_Battle::Instance(*world)->GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    orbs = game::BattleExpOrbFactory::Instance(*world);
    jewels = game::BattleJewelFactory::Instance(*world);
    boxes = game::BattleTreasureBoxFactory::Instance(*world);
    ASSERT_NE(orbs, nullptr);
    ASSERT_NE(jewels, nullptr);
    ASSERT_NE(boxes, nullptr);
  }

  // Runs one fixed step in CONTROLABLE (the battle's own flow may move on).
  void Step() {
    world->State<game::BattleState>().state = game::BattleState::STATE::CONTROLABLE;
    world->RunFixedSteps(1);
  }

  std::string ChannelClip(game::Snd::CH ch) {
    const auto* source = game::Snd::Instance(*world)->Player(ch).source();
    return source != nullptr && source->Clip() != nullptr ? source->Clip()->name : std::string();
  }

  testing_support::GameWorld world;
  game::BattlePlayerController* player = nullptr;
  game::BattleExpOrbFactory* orbs = nullptr;
  game::BattleJewelFactory* jewels = nullptr;
  game::BattleTreasureBoxFactory* boxes = nullptr;
};

TEST_F(PickupFlight, TheSceneSplitsOverItsOwnTemplates) {
  ASSERT_EQ(orbs->Source().size(), 3u);
  ASSERT_EQ(jewels->Source().size(), 3u);
  ASSERT_EQ(boxes->Source().size(), 3u);
  orbs->Create({0, 0, 0}, 125);
  std::vector<int> values;
  for (const auto& r : game::BattleExpOrbManager::Instance(*world)->ActiveObjects())
    values.push_back(static_cast<const game::BattleExpOrbObject*>(r.Get())->get_exp);
  EXPECT_EQ(values, (std::vector<int>{100, 10, 1, 10, 1, 1, 1, 1}));
  EXPECT_TRUE(game::BattleExpOrbManager::HasActiveObjects(*world));
}

// AppearFrame 10, WaitFrame 20 with 3 drawn extra steps, MoveFrame 30: the
// orb arrives on its 66th counted step, credits its value once, plays 1009
// on the EXP channel and waits hidden in the pool.
TEST_F(PickupFlight, AnOrbArrivesOnItsCountedStepAndCreditsItsValue) {
  game::BattleExpOrbObject* orb = orbs->CreateCore({0, 0, 0}, 10);
  ASSERT_NE(orb, nullptr);
  orb->appear_frame = 10;
  orb->wait_frame = 20;
  orb->wait_random_frame = 3;
  orb->move_frame = 30;
  const int before = player->OrbCount();
  for (int step = 1; step < 66; ++step) {
    Step();
    ASSERT_NE(orb->state, game::BattlePickupObject::State::End) << "step " << step;
    if (step == 11) {
      EXPECT_EQ(orb->state, game::BattlePickupObject::State::Wait);
    }
    if (step == 35) {
      EXPECT_EQ(orb->state, game::BattlePickupObject::State::Move);
    }
  }
  EXPECT_EQ(player->OrbCount(), before);
  EXPECT_EQ(orb->object().parent(), orbs->RootMove()) << "it flies under the factory's flight root";
  Step();
  EXPECT_EQ(orb->state, game::BattlePickupObject::State::End);
  EXPECT_EQ(player->OrbCount(), before + 10);
  EXPECT_FALSE(orb->object().activeSelf());
  EXPECT_FALSE(game::BattleExpOrbManager::HasActiveObjects(*world));
  ASSERT_EQ(orbs->RecycleObjects(10).size(), 1u);
  world->RunFrames(2);
  EXPECT_EQ(ChannelClip(game::Snd::CH::EXP), "Sounds/se_1009_exp_orb");

  // The next orb of 10 is the pooled one.
  EXPECT_EQ(orbs->CreateCore({0, 0, 0}, 10), orb);
  EXPECT_EQ(orb->state, game::BattlePickupObject::State::Appear);
  EXPECT_TRUE(orb->object().activeSelf());
}

TEST_F(PickupFlight, APausedBattleHoldsTheOrb) {
  game::BattleExpOrbObject* orb = orbs->CreateCore({0, 0, 0}, 1);
  ASSERT_NE(orb, nullptr);
  Step();
  Step();
  const engine::Vec3 p = orb->Position();
  world->State<game::BattleState>().state = game::BattleState::STATE::PAUSE;
  world->RunFixedSteps(5);
  EXPECT_EQ(orb->appear_cnt, 2);
  EXPECT_FLOAT_EQ(orb->Position().x, p.x);
  EXPECT_FLOAT_EQ(orb->Position().y, p.y);
}

TEST_F(PickupFlight, ARankThreeBoxRecordsItsItemOnArrival) {
  ASSERT_TRUE(game::MasterAccess(*world).SetMaster(
      "MstItem", json::array({{{"id", 1}, {"mst_id", 7777}, {"rarity", 3}}}).dump()));
  auto* se = game::MainGameSE::Instance(*world);
  ASSERT_NE(se, nullptr);
  game::BattleTreasureBoxObject* box = boxes->Create({0, 0, 0}, 7777);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->rank, 3);
  // Behind the familiar's battle-start line (1026), queued on the same frame.
  ASSERT_FALSE(se->SEQueue().empty());
  EXPECT_EQ(se->SEQueue().back(), 1063);
  EXPECT_EQ(std::count(se->SEQueue().begin(), se->SEQueue().end(), 1063), 1);
  const engine::SceneObject* counter = boxes->targets.at(2).Get();
  ASSERT_NE(counter, nullptr);
  EXPECT_FLOAT_EQ(box->dest_pos.x, counter->LocalPosition().x);
  EXPECT_FLOAT_EQ(box->dest_pos.y, counter->LocalPosition().y);
  EXPECT_TRUE(player->DropItemIds().empty());
  for (int i = 0; i < 600 && box->state != game::BattlePickupObject::State::End; ++i) Step();
  ASSERT_EQ(box->state, game::BattlePickupObject::State::End);
  EXPECT_EQ(player->DropItemIds(), std::vector<int>{7777});
  EXPECT_EQ(player->DropItemCount(2), 1);
  EXPECT_EQ(box->object().parent(), boxes->RootMove());
}

TEST_F(PickupFlight, AJewelCreditsItsPieceOnArrival) {
  game::BattleJewelObject* jewel = jewels->CreateCore({0, 0, 0}, 10);
  ASSERT_NE(jewel, nullptr);
  const int before = player->JewelCount();
  for (int i = 0; i < 600 && jewel->state != game::BattlePickupObject::State::End; ++i) Step();
  EXPECT_EQ(player->JewelCount(), before + 10);
  world->RunFrames(2);
  EXPECT_EQ(ChannelClip(game::Snd::CH::JEWEL), "Sounds/se_1016_jewel_get");
}

// The orb's picture track fetches its cells from the scene's atlas loader
// (which loads the area's enemy atlases too), the pictures answered on
// later frames.
TEST_F(PickupFlight, TheOrbPicturePlaysItsCellsFromTheAtlas) {
  game::BattleExpOrbObject* orb = orbs->CreateCore({0, 0, 0}, 100);
  ASSERT_NE(orb, nullptr);
  game::BulletAnimeController* anime = orb->anime_controller.Get();
  ASSERT_NE(anime, nullptr);
  ASSERT_FALSE(anime->animes.empty());
  game::BulletAnimator* track = anime->animes[0].Get();
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->IsPlaying());
  auto* loader = game::SpriteAtlasLoader::Instance(*world);
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> shown;
  for (int i = 0; i < 40; ++i) {
    Step();
    const std::string& s = anime->sprite.Get()->sprite;
    if (shown.empty() || shown.back() != s) shown.push_back(s);
  }
  EXPECT_TRUE(loader->IsLoaded(anime->atlas_name));
  EXPECT_GE(shown.size(), 3u);
  for (int i = 0; i < track->SpriteCount(); ++i)
    EXPECT_NE(loader->GetSprite(anime->atlas_name, track->SpriteName(i)), nullptr) << track->SpriteName(i);
}

}  // namespace
