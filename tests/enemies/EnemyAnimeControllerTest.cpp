#include <gtest/gtest.h>

#include <string>

#include "engine/draw/Drawing.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/enemies/EnemyAnimator.h"
#include "tests/enemies/EnemyAnimeTestSupport.h"

using enemy_anime_test::AnimeWorld;
using game::BattleState;
using game::EnemyAnimator;

namespace {

// Steps 10, 10, 10: sprite 1 for counts 0-9, sprite 2 for 10-19, sprite 3
// for 20-29 and, looping, sprite 1 again at 30. Each frame of the manual
// clock runs one fixed step, then the sprite for the new count is shown; a
// frame at time scale 0 runs none, which shows count 0.
TEST(EnemyAnimeController, EachSpriteShowsForItsStepCountAndTheListLoops) {
  AnimeWorld world;
  game::EnemyAnimeController* rig = world.MakeRig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  rig->PlayFront(true);
  world->SetTimeScale(0);
  world->RunFrames(1);
  world->SetTimeScale(1);
  EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/front_01") << "count 0";
  struct Case {
    int count;
    const char* sprite;
  } cases[] = {{1, "front_01"},  {9, "front_01"},  {10, "front_02"}, {19, "front_02"},
               {20, "front_03"}, {29, "front_03"}, {30, "front_01"}, {40, "front_02"}};
  int steps = 0;
  for (const Case& c : cases) {
    world->RunFrames(c.count - steps);
    steps = c.count;
    EXPECT_EQ(AnimeWorld::Shown(rig), std::string("enemy_test/") + c.sprite)
        << "after " << c.count << " steps";
    EXPECT_EQ(rig->CurrentFrame(), c.count % 30) << "after " << c.count << " steps";
  }
  EXPECT_EQ(world.loader->LoadsStarted(), 1);
  EXPECT_EQ(world.loader->PendingCount(), 0u) << "a loaded atlas answers at once";
  EXPECT_EQ(rig->anime_front->GetIndexFromFrame(30), 3) << "past the last sprite";
  EXPECT_EQ(world.log.Errors(), 0);
}

// A turn keeps the walk cycle's phase unless told to start it again; an
// extra animation out of range changes nothing; a non-looping one stops on
// its last sprite.
TEST(EnemyAnimeController, ATurnKeepsTheCountUnlessFrameInit) {
  AnimeWorld world;
  game::EnemyAnimeController* rig = world.MakeRig();
  rig->PlayLeft(true);
  world->RunFrames(15);
  EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/left_02");
  rig->PlayBack(false);
  EXPECT_EQ(rig->anime_back->FrameCount(), 15);
  EXPECT_EQ(rig->anime_left->GetState(), EnemyAnimator::State::Stop);
  world->RunFrames(1);
  EXPECT_EQ(rig->anime_back->FrameCount(), 16);
  EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/back_02") << "the same place in the cycle, facing up";

  rig->PlayRight(true);
  EXPECT_EQ(rig->anime_right->FrameCount(), 0);
  rig->PlayOther(1, true);
  rig->PlayOther(-1, true);
  EXPECT_EQ(rig->Playing(), rig->anime_right.Get()) << "an index outside the list does nothing";
  EXPECT_TRUE(rig->anime_right->IsPlaying());

  rig->PlayOther(0, true);
  world->RunFrames(40);
  const EnemyAnimator* attack = rig->anime_other[0].Get();
  EXPECT_EQ(attack->GetState(), EnemyAnimator::State::Stop) << "a one-pass animation stops at its end";
  EXPECT_EQ(attack->FrameIndex(), 2);
  EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/attack_03") << "and keeps its last sprite";
  rig->StopAll();
  for (const EnemyAnimator* a :
       std::initializer_list<const EnemyAnimator*>{rig->anime_front.Get(), rig->anime_back.Get(),
                                                   rig->anime_left.Get(), rig->anime_right.Get(), attack})
    EXPECT_EQ(a->GetState(), EnemyAnimator::State::Stop);
}

// Enemy animation steps only while the battle is fought; with no battle
// scene (a menu's preview) it always runs.
TEST(EnemyAnimeController, NothingAdvancesUnlessTheBattleIsControlable) {
  struct Case {
    bool in_battle;
    BattleState::STATE state;
    int expected;  // count after 12 frames
  } cases[] = {
      {true, BattleState::STATE::CONTROLABLE, 12}, {true, BattleState::STATE::PAUSE, 0},
      {true, BattleState::STATE::CUTIN, 0},        {true, BattleState::STATE::RESULT, 0},
      {false, BattleState::STATE::INIT, 12},
  };
  for (const Case& c : cases) {
    AnimeWorld world(c.in_battle);
    game::EnemyAnimeController* rig = world.MakeRig();
    world.SetState(c.state);
    rig->PlayFront(true);
    world->RunFrames(12);
    EXPECT_EQ(rig->anime_front->FrameCount(), c.expected)
        << (c.in_battle ? "battle state " : "no battle, state ") << static_cast<int>(c.state);
  }
}

// The first sprite waits for its atlas, one request at a time. An answer
// with nothing ends the request (else the sprite would freeze for good); a
// sprite the atlas lacks leaves the last one shown, warned once.
TEST(EnemyAnimeController, OneSpriteRequestInFlightAndAnEmptyAnswerEndsIt) {
  {
    AnimeWorld world(true, {"front_01"}, false);
    game::EnemyAnimeController* rig = world.MakeRig();
    rig->PlayFront(true);
    world->RunFrames(1);
    EXPECT_TRUE(rig->IsLoading());
    for (int i = 0; i < 3; ++i) rig->UpdateSprite(5, "front_02");
    EXPECT_EQ(world.loader->PendingCount(), 1u) << "further requests are ignored while one is in flight";
    world->RunFrames(1);
    EXPECT_FALSE(rig->IsLoading()) << "answered with nothing, the request is over";
    EXPECT_EQ(AnimeWorld::Shown(rig), "");
    world->RunFrames(8);
    EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/front_02") << "count 10 shows the next sprite";
    EXPECT_EQ(rig->CurrentFrame(), 10);
    EXPECT_EQ(world.log.Warnings(), 1);
    EXPECT_TRUE(
        world.log.Contains(engine::LogLevel::Warning,
                           "EnemyAnimeController on 'Enemy': no sprite 'front_01' in atlas 'enemy_test'"));
  }
  {
    AnimeWorld world(true, {"front_02"});
    game::EnemyAnimeController* rig = world.MakeRig();
    rig->PlayFront(true);
    world->RunFrames(15);
    EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/front_01") << "the last sprite stays";
    EXPECT_EQ(rig->CurrentFrame(), 15) << "the count goes on";
    world->RunFrames(5);
    EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/front_03");
    world->RunFrames(20);
    EXPECT_EQ(world.log.Warnings(), 1) << "warned once however often it is asked for";
  }
  {
    AnimeWorld world(true, {}, false);
    game::EnemyAnimeController* rig = world.MakeRig();
    rig->PlayFront(true);
    world->RunFrames(1);
    ASSERT_TRUE(rig->IsLoading());
    world->DestroyNow(&rig->object());
    world->RunFrames(1);
    EXPECT_EQ(world.loader->PendingCount(), 0u) << "an answer for a rig that is gone is dropped";
    EXPECT_EQ(world.log.Errors() + world.log.Warnings(), 0);
  }
}

TEST(EnemyAnimeController, LayerOrderMaterialAndColourGoToTheRenderer) {
  AnimeWorld world;
  game::EnemyAnimeController* rig = world.MakeRig();
  engine::SpriteRenderer* body = rig->sprite.Get();
  const engine::Drawing& drawing = world->State<engine::Drawing>();
  EXPECT_EQ(drawing.SortingLayerOf("Enemy"), 2) << "the number enemy templates give";
  ASSERT_TRUE(drawing.SortingLayerOf("EnemyFront").has_value());
  EXPECT_GT(*drawing.SortingLayerOf("EnemyFront"), 2);
  rig->SetSortingLayer(true);
  EXPECT_EQ(body->SortingLayerName(), "EnemyFront");
  rig->SetSortingLayer(false);
  EXPECT_EQ(body->SortingLayerName(), "Enemy");
  rig->SetPriority(-120);
  EXPECT_EQ(body->sorting_order, -120);
  engine::Material glow;
  glow.shader = "Sprites/Glow";
  rig->SetMaterial(glow);
  rig->SetMaterialFloat("_Glow", 0.5f);
  EXPECT_EQ(rig->GetMaterial()->shader, "Sprites/Glow");
  EXPECT_FLOAT_EQ(body->material.GetFloat("_Glow"), 0.5f);
  rig->SetColor({1, 0, 0, 1});
  EXPECT_EQ(body->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(world.log.Errors(), 0);
}

// Bad lists: the shorter length plays and a negative step count counts as
// 0, each logged once with the object; a name's extension is dropped.
TEST(EnemyAnimator, BadListsPlayWhatIsGoodAndAreLoggedOnce) {
  AnimeWorld world;
  nlohmann::json tree = enemy_anime_test::WalkingRig();
  nlohmann::json& front = tree["children"][1]["children"][0]["components"][0];
  front["anime_sprite_names"] = {"front_01.png", "front_02", "dir.v2/c"};
  front["anime_frames"] = {5, -3};
  game::EnemyAnimeController* rig = world.MakeRig(tree);
  const EnemyAnimator* a = rig->anime_front.Get();
  EXPECT_EQ(a->SpriteCount(), 2);
  EXPECT_EQ(a->SpriteName(0), "front_01");
  EXPECT_EQ(a->SpriteName(1), "front_02");
  EXPECT_EQ(a->GetIndexFromFrame(4), 0);
  EXPECT_EQ(a->GetIndexFromFrame(5), 2) << "a sprite of 0 steps is never shown";
  EXPECT_EQ(world.log.Errors(), 2);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                 "EnemyAnimator on 'Enemy/Anime/Front': 3 sprite names but 2 step counts"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "sprite 1 is shown for -3 steps; taken as 0"));
  rig->PlayFront(true);
  world->RunFrames(12);
  EXPECT_EQ(AnimeWorld::Shown(rig), "enemy_test/front_01");
  EXPECT_EQ(world.log.Errors(), 2) << "playing logs nothing more";
}

// A family whose template lacks its animator goes on undrawn and says so once.
TEST(EnemyAnimeController, AMissingControllerWarnsOncePerOwner) {
  AnimeWorld world;
  engine::SceneObject* o = world->CreateObject("BattleEnemy001010");
  auto* owner = o->AddComponent<engine::SpriteRenderer>();
  engine::Ref<game::EnemyAnimeController> field;
  bool warned = false;
  const int before = world.log.Warnings();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game::AnimeControllerOf(field, warned, *owner), nullptr);
  EXPECT_EQ(world.log.Warnings(), before + 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning,
                                 "'BattleEnemy001010' has no EnemyAnimeController; it shows no animation"));
  game::EnemyAnimeController* rig = world.MakeRig();
  field.Reset(rig);
  EXPECT_EQ(game::AnimeControllerOf(field, warned, *owner), rig);
}

}  // namespace
