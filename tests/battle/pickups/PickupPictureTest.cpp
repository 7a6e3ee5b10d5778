#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletAnimator.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/support/TestWorld.h"

using nlohmann::json;

namespace {

// Cells of 3, 2 and 4 steps: cell 0 at frames 0-2, 1 at 3-4, 2 at 5-8,
// then frame 0 again.
TEST(BulletAnimator, CellsFollowTheirStepCountsAndLoop) {
  testing_support::GameWorld w;
  engine::SceneObject* o = w->Instantiate(json{{"name", "Track"},
                                               {"components",
                                                {{{"type", "BulletAnimator"},
                                                  {"anime_sprite_names", {"a.png", "b", "c"}},
                                                  {"anime_frames", {3, 2, 4}}}}}},
                                          "test");
  auto* track = o->GetComponent<game::BulletAnimator>();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->SpriteName(0), "a");
  const std::vector<int> expected = {0, 0, 0, 1, 1, 2, 2, 2, 2, 0, 0};
  track->PlayForward(0);
  for (std::size_t f = 0; f < expected.size(); ++f) {
    EXPECT_EQ(track->FrameIndex(), expected[f]) << "frame " << f;
    w->RunFixedSteps(1);
  }
}

TEST(BulletAnimator, WithoutLoopItStopsOnTheLastCell) {
  testing_support::GameWorld w;
  engine::SceneObject* o = w->Instantiate(json{{"name", "Track"},
                                               {"components",
                                                {{{"type", "BulletAnimator"},
                                                  {"anime_sprite_names", {"a", "b"}},
                                                  {"anime_frames", {1, 1}},
                                                  {"loop_flag", false}}}}},
                                          "test");
  auto* track = o->GetComponent<game::BulletAnimator>();
  track->PlayForward(0);
  w->RunFixedSteps(3);
  EXPECT_EQ(track->GetState(), game::BulletAnimator::State::Stop);
  EXPECT_EQ(track->FrameIndex(), 1);
}

// The first answers come on a later frame, one load per atlas; a loaded
// atlas answers inside the call; a missing atlas or image is answered with
// none, logged, and never waits for ever: a failed atlas is tried anew.
TEST(SpriteAtlasLoader, AnswersOnALaterFrameWithOneLoadPerAtlas) {
  testing_support::GameWorld w;
  auto* loader = w->CreateObject("Atlases")->AddComponent<game::SpriteAtlasLoader>();
  std::vector<std::string> got;
  auto keep = [&](const game::AtlasSprite* s) { got.push_back(s != nullptr ? s->name : "-"); };
  loader->CreateSprite("effect", "exp_orb_100_01", keep);
  loader->CreateSprite("effect", "exp_orb_100_02", keep);
  loader->CreateSprite("effect", "no_such_image", keep);
  loader->CreateSprite("no_such_atlas", "x", keep);
  EXPECT_TRUE(got.empty()) << "never inside the call while the atlas loads";
  w->RunFrames(2);
  EXPECT_EQ(got, (std::vector<std::string>{"effect/exp_orb_100_01", "effect/exp_orb_100_02", "-", "-"}));
  EXPECT_EQ(loader->LoadsStarted(), 2);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "atlas 'effect' has no sprite 'no_such_image'"));
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "SpriteAtlas/no_such_atlas"));

  got.clear();
  loader->CreateSprite("effect", "exp_orb_001_04", keep);
  EXPECT_EQ(got, (std::vector<std::string>{"effect/exp_orb_001_04"})) << "inside the call";
  loader->CreateSprite("no_such_atlas", "x", keep);
  w->RunFrames(2);
  EXPECT_EQ(got, (std::vector<std::string>{"effect/exp_orb_001_04", "-"}));
  EXPECT_EQ(loader->LoadsStarted(), 3) << "a failed atlas is loaded anew";
  EXPECT_EQ(loader->PendingCount(), 0u);
}

}  // namespace
