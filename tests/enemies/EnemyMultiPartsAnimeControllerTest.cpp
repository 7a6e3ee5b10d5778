#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "tests/enemies/EnemyAnimeTestSupport.h"

using enemy_anime_test::AnimeWorld;
using game::BattleState;
using game::EnemyMultiPartsAnimeController;
using State = game::EnemyMultiPartsAnimeController::State;

namespace {

// A multi-part boss as its template places it: two part renderers moved by
// one player with a looping idle, a 2 s attack and an instant flash.
constexpr const char* kBoss = R"({"name": "Boss", "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "boss/body"}],
     "children": [{"name": "Arm", "components": [{"type": "SpriteRenderer", "sprite": "boss/arm"}]}]}],
  "components": [
    {"type": "Animator", "states": [{"name": "Idle", "length": 1, "loop": true},
                                    {"name": "Attack", "length": 2}, {"name": "Flash", "length": 0}]},
    {"type": "EnemyMultiPartsAnimeController", "sprites": ["Body", "Body/Arm"], "anime": "."}]})";

class EnemyMultiPartsAnimeControllerTest : public ::testing::Test {
 protected:
  EnemyMultiPartsAnimeControllerTest() {
    engine::SceneObject* o = world->Instantiate(nlohmann::json::parse(kBoss), "test");
    world->RunFrames(1);
    rig = o->GetComponent<EnemyMultiPartsAnimeController>();
    player = o->GetComponent<engine::Animator>();
  }
  AnimeWorld world;
  EnemyMultiPartsAnimeController* rig = nullptr;
  engine::Animator* player = nullptr;
};

// A clip plays by name from its start, stepped by the rig alone: a 2 s clip
// is finished from step 120, and loops on every whole number of its steps.
TEST_F(EnemyMultiPartsAnimeControllerTest, AClipIsFinishedOnItsStepCount) {
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  world->RunFrames(30);
  rig->PlayAnime("Attack");
  EXPECT_EQ(rig->GetState(), State::Play);
  EXPECT_EQ(rig->GetPlayingAnime(), "Attack");
  EXPECT_FLOAT_EQ(rig->Duration(), 2);
  EXPECT_EQ(player->CurrentState(), "Attack");
  EXPECT_EQ(player->NormalizedTime(), 0);
  EXPECT_FALSE(player->auto_step) << "the rig steps the player itself";
  struct Case {
    int steps;
    bool finished;
    bool loop_frame;
  } cases[] = {{0, false, true},  {1, false, false},  {119, false, false},
               {120, true, true}, {121, true, false}, {240, true, true}};
  int done = 0;
  for (const Case& c : cases) {
    world->RunFrames(c.steps - done);
    done = c.steps;
    EXPECT_EQ(rig->FrameCount(), c.steps);
    EXPECT_EQ(rig->IsFinish(), c.finished) << c.steps;
    EXPECT_EQ(rig->IsLoopFrame(), c.loop_frame) << c.steps;
    EXPECT_NEAR(player->StateTime(), std::min(c.steps / 60.0, 2.0), 1e-9) << "one 1/60 s step per count";
  }
  EXPECT_EQ(player->NormalizedTime(), 1);

  rig->PlayDefault();
  EXPECT_EQ(rig->GetPlayingAnime(), "Idle");
  EXPECT_EQ(rig->FrameCount(), 0);
  EXPECT_FLOAT_EQ(rig->Duration(), 1);
}

// A name with no clip stops the rig (logged) and counts as played out, so an
// owner waiting for its end goes on; a clip of length 0 is finished at once
// and loops only at count 0, since a count modulo 0 is the count.
TEST_F(EnemyMultiPartsAnimeControllerTest, NoClipStopsTheRigAndAnEmptyClipIsFinishedAtOnce) {
  rig->PlayAnime("Attack");
  world->RunFrames(10);
  rig->PlayAnime("Roar");
  EXPECT_EQ(rig->GetState(), State::Stop);
  EXPECT_EQ(rig->GetPlayingAnime(), "Roar");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                 "EnemyMultiPartsAnimeController on 'Boss': no clip 'Roar'; stopped"));
  world->RunFrames(10);
  EXPECT_EQ(rig->FrameCount(), 0);
  EXPECT_NEAR(player->StateTime(), 10 / 60.0, 1e-9) << "the player is left where it was";
  EXPECT_TRUE(rig->IsFinish()) << "not the 2 s of the clip before it";
  EXPECT_TRUE(rig->IsLoopFrame());

  rig->PlayAnime("Flash");
  EXPECT_EQ(rig->GetState(), State::Play);
  EXPECT_TRUE(rig->IsFinish());
  EXPECT_TRUE(rig->IsLoopFrame());
  world->RunFrames(3);
  EXPECT_TRUE(rig->IsFinish());
  EXPECT_FALSE(rig->IsLoopFrame());
}

// During a stun (Pause) or a paused battle nothing moves; afterwards the
// clip goes on from the same place.
TEST_F(EnemyMultiPartsAnimeControllerTest, PauseAndAPausedBattleHoldTheClipWhereItIs) {
  rig->PlayAnime("Idle");
  world->RunFrames(20);
  rig->Pause(true);
  world->RunFrames(20);
  EXPECT_EQ(rig->FrameCount(), 20);
  rig->Pause(false);
  world.SetState(BattleState::STATE::PAUSE);
  world->RunFrames(20);
  EXPECT_EQ(rig->FrameCount(), 20);
  EXPECT_NEAR(player->NormalizedTime(), 20 / 60.0, 1e-9);
  world.SetState(BattleState::STATE::CONTROLABLE);
  world->RunFrames(10);
  EXPECT_EQ(rig->FrameCount(), 30);
  EXPECT_NEAR(player->NormalizedTime(), 0.5, 1e-9);
  EXPECT_EQ(player->CurrentState(), "Idle");
}

TEST_F(EnemyMultiPartsAnimeControllerTest, MaterialsGoToEveryPart) {
  engine::Material tint;
  tint.shader = "Sprites/Tint";
  rig->SetMaterial(tint);
  rig->SetMaterialFloat("_Glow", 0.25f);
  ASSERT_EQ(rig->GetAllSprites().size(), 2u);
  for (const auto& part : rig->GetAllSprites()) {
    EXPECT_EQ(part->material.shader, "Sprites/Tint");
    EXPECT_FLOAT_EQ(part->material.GetFloat("_Glow"), 0.25f);
  }
}

}  // namespace
