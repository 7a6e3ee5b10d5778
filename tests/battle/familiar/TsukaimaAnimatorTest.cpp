/*
 * Checks the animator that shows one sub-model of the familiar at a time and plays a queued
 * follow-up when a motion has run through. The tests start motions directly on the battle's
 * familiar, advance the world by frames and read the current player, its normalised time and the
 * queue. Further tests cover pausing, materials, and an animator or a familiar that lacks its
 * usual parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/enemies/EnemyFactory.h"
#include "tests/battle/familiar/FamiliarBattleFixture.h"

namespace {

using familiar_test::AnimeType;

class TsukaimaAnimatorTest : public familiar_test::FamiliarBattle {
 protected:
  // Frames until the motion changes from `from`; the normalised time `from`
  // showed on the frame before the change is kept in last_time.
  int FramesUntilLeaving(AnimeType from, int max_frames) {
    // The time is read before each frame runs, so when the motion changes last_time still belongs
    // to the old one. A motion has to be playing already, since the current player is read at
    // once.
    for (int n = 1; n <= max_frames; ++n) {
      last_time = anime()->CurrentAnime()->NormalizedTime();
      world->RunFrames(1);
      if (anime()->NowType != from) return n;
    }
    // A motion that never changes gives -1, which is why callers check for a result above 0.
    return -1;
  }
  double last_time = 0;
};

TEST_F(TsukaimaAnimatorTest, ShowsOnlyThePlayingSubModel) {
  StartBattle();
  for (int type = 0; type <= 7; ++type) {
    anime()->PlayAnimationIndex(type);
    const auto t = static_cast<AnimeType>(type);
    ASSERT_EQ(anime()->NowType, t);
    engine::Animator* player = anime()->PlayerOf(t);
    EXPECT_EQ(anime()->CurrentAnime(), player);
    EXPECT_EQ(player->CurrentState(), game::TsukaimaAnimator::AnimeName[type]);
    // No frame has run since the motion was started, so its time must be exactly 0, even if this
    // sub-model has played before.
    EXPECT_EQ(player->NormalizedTime(), 0.0);
    // Counting the active roots catches a previous sub-model left visible, which checking the
    // current player alone would miss.
    int shown = 0;
    for (const auto& root : anime()->animetion_roots) shown += root->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << type;
    EXPECT_TRUE(player->object().activeSelf()) << type;
  }
}

TEST_F(TsukaimaAnimatorTest, FollowUpStartsOnceTheMotionHasPlayedThroughOnce) {
  StartBattle();
  anime()->PlayAnimation(AnimeType::Damage);
  anime()->AddAnimeStack(AnimeType::Idle);
  const double length = anime()->CurrentAnime()->CurrentLength();
  ASSERT_GT(length, 0.0);
  const int frames = FramesUntilLeaving(AnimeType::Damage, 300);
  ASSERT_GT(frames, 0);
  // The change comes on the frame after the damage motion reached 1.
  EXPECT_GE(last_time, 1.0);
  // The length is in seconds and the world runs 60 frames a second. The 0.5 rounds to the nearest
  // frame and the 1 is the frame on which the change happens: a motion of 0.5 seconds gives 30 + 1
  // = 31.
  EXPECT_EQ(frames, static_cast<int>(length * 60 + 0.5) + 1);
  EXPECT_EQ(anime()->NowType, AnimeType::Idle);
  EXPECT_TRUE(anime()->StackAnimes().empty());
  EXPECT_FALSE(anime()->IsFollowUpWaiting());
}

TEST_F(TsukaimaAnimatorTest, QueueRules) {
  StartBattle();
  struct Case {
    const char* what;
    std::vector<AnimeType> queued;  // after Damage, in order
    bool replay_midway;             // a second hit halfway restarts the motion
    bool special_midway;            // SpecialA halfway changes nothing
    AnimeType played;
  };
  // The second case queues Idle, is hit again and then queues Lose. Lose plays, so restarting the
  // damage motion must have dropped Idle. In the third case SpecialA is ignored, so Idle still
  // follows.
  const Case cases[] = {
      {"two queued: only the first plays",
       {AnimeType::PinchIdle, AnimeType::Idle},
       false,
       false,
       AnimeType::PinchIdle},
      {"a second hit replaces the follow-up", {AnimeType::Idle}, true, false, AnimeType::Lose},
      {"SpecialA keeps motion and follow-up", {AnimeType::Idle}, false, true, AnimeType::Idle},
  };
  for (const Case& c : cases) {
    // Starting the damage motion also empties the queue, so nothing queued by the previous case
    // can play in this one.
    anime()->PlayAnimation(AnimeType::Damage);
    for (AnimeType t : c.queued) anime()->AddAnimeStack(t);
    world->RunFrames(10);
    if (c.replay_midway) {
      anime()->PlayAnimation(AnimeType::Damage);
      EXPECT_TRUE(anime()->StackAnimes().empty()) << c.what;
      anime()->AddAnimeStack(AnimeType::Lose);
    }
    if (c.special_midway) {
      // No frame runs between the two readings, so the times must match exactly; any difference
      // would mean that the motion was restarted.
      const double t = anime()->CurrentAnime()->NormalizedTime();
      anime()->PlayAnimation(AnimeType::SpecialA);
      EXPECT_EQ(anime()->NowType, AnimeType::Damage) << c.what;
      EXPECT_EQ(anime()->CurrentAnime()->NormalizedTime(), t) << c.what;
      EXPECT_EQ(anime()->StackAnimes().size(), 1u) << c.what;
    }
    ASSERT_GT(FramesUntilLeaving(AnimeType::Damage, 300), 0) << c.what;
    EXPECT_EQ(anime()->NowType, c.played) << c.what;
  }
}

TEST_F(TsukaimaAnimatorTest, PauseFreezesTheMotionAndResumeLetsItRun) {
  StartBattle();
  anime()->PlayAnimation(AnimeType::Idle);
  world->RunFrames(5);
  scene()->OnButtonPause();
  // The pause gets one frame to reach the animator before the time is taken, otherwise the last
  // movement could be mistaken for motion during the pause.
  world->RunFrames(1);
  const double frozen = anime()->CurrentAnime()->NormalizedTime();
  EXPECT_EQ(anime()->CurrentAnime()->speed, 0.0f);
  world->RunFrames(30);
  EXPECT_EQ(anime()->CurrentAnime()->NormalizedTime(), frozen);
  scene()->OnBackFromPause();
  // After the pause the motion has to go on from the frozen time, not start over, so the later
  // time must be greater.
  world->RunFrames(2);
  EXPECT_EQ(anime()->CurrentAnime()->speed, 1.0f);
  EXPECT_GT(anime()->CurrentAnime()->NormalizedTime(), frozen);
}

TEST_F(TsukaimaAnimatorTest, MaterialGoesOnEverySpriteAndNoSpritesGiveNone) {
  StartBattle();
  engine::Material m;
  m.shader = "Test/Shader";
  m.SetFloat("_Fade", 0.5f);
  anime()->SetMaterial(m);
  ASSERT_FALSE(anime()->all_sprites.empty());
  for (const auto& s : anime()->all_sprites) {
    EXPECT_EQ(s->material.shader, "Test/Shader");
    EXPECT_EQ(s->material.GetFloat("_Fade"), 0.5f);
  }
  anime()->SetScale(2);
  EXPECT_EQ(anime()->object().LocalScale(), (engine::Vec3{2, 2, 2}));
  // An animator created without a model has no sprites and no players, so it must answer with null
  // instead of reading from empty lists.
  auto* bare = world->CreateObject("Bare")->AddComponent<game::TsukaimaAnimator>();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  bare->PlayAnimation(AnimeType::Idle);  // no players: nothing happens
  EXPECT_EQ(bare->CurrentAnime(), nullptr);
}

// A model without the animator: the familiar loads with one warning, keeps
// its collision marker, and every later motion or material is skipped.
TEST_F(TsukaimaAnimatorTest, ModelWithoutAnimatorLoadsWithOneWarningAndSkipsMotions) {
  StartBattle();
  engine::SceneObject* chara = world->CreateObject("Chara");
  engine::SceneObject* root = world->CreateObject("AnimeRoot", chara);
  engine::SceneObject* marker = world->CreateObject("Scale", chara);
  auto* f = chara->AddComponent<game::BattleTsukaimaObject>();
  // The root and the marker are set before Load, which uses both: the model is placed under the
  // root, and the marker becomes the only collision object.
  f->anime_root.Reset(root);
  f->scale.Reset(marker);
  engine::SceneObject* model = world->CreateObject("PlainModel");
  model->AddComponent<engine::SpriteRenderer>();
  // Starting the battle may have logged warnings of its own, so only the increase is compared.
  const int warnings_before = world.log.Warnings();
  bool finished = false;
  f->Load(100, model, [&] { finished = true; });
  // No frame has run since Load, so the finish must have been called before it returned.
  EXPECT_TRUE(finished);
  EXPECT_EQ(world.log.Warnings(), warnings_before + 1);
  EXPECT_EQ(f->anime(), nullptr);
  EXPECT_EQ(model->parent(), root);
  ASSERT_EQ(f->collision_objects.size(), 1u);
  EXPECT_EQ(f->collision_objects[0].Get(), marker);
  // Each of these calls would normally reach the animator, which is null here. The state must
  // still change: the stun holds through the three steps, well short of its end.
  f->DamageAnime();
  f->Stun();
  f->BackToMaterial();
  f->BackToIdleMotion();
  world->RunFixedSteps(3);
  EXPECT_EQ(f->State(), familiar_test::FamiliarState::STUN);
}

}  // namespace
