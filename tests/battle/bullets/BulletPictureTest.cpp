#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/resource/Template.h"
#include "game/battle/bullets/BulletAnimator.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletAnimator;
using game::CommonBullet;
using nlohmann::json;

namespace {

constexpr int kId = 60;

// A moving bullet with two picture tracks of one-step cells on the built-in
// atlas "effect"; track 0 names a picture the atlas does not hold.
class BulletPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstAttack", json::array({AttackRow(kId, {{"residualFrame", 1000}})}));
    w.AddBulletSystem({});
    loader = w.Add<game::SpriteAtlasLoader>("Atlases");
    auto tmpl = std::make_shared<engine::Template>();
    tmpl->path = "test/animated";
    tmpl->tree = json::parse(R"({
      "name": "Animated",
      "components": [{"type": "CommonBullet", "anime_controller": "Picture"}],
      "children": [{"name": "Picture", "components": [
        {"type": "SpriteRenderer", "sprite": "effect/exp_orb_100_01"},
        {"type": "BulletAnimeController", "sprite": ".", "animes": ["Track0", "Track1"], "atlas_name": "effect"}],
        "children": [
          {"name": "Track0", "components": [{"type": "BulletAnimator",
            "anime_sprite_names": ["exp_orb_001_01.png", "missing.png", "exp_orb_001_03.png", "exp_orb_001_04.png"],
            "anime_frames": [2, 2, 2, 2]}]},
          {"name": "Track1", "components": [{"type": "BulletAnimator",
            "anime_sprite_names": ["exp_orb_010_01"], "anime_frames": [5]}]}]}]
    })");
    ASSERT_TRUE(w.factory->AddTemplate(kId, tmpl));
  }

  BattleWorld w;
  game::SpriteAtlasLoader* loader = nullptr;
};

TEST_F(BulletPictureTest, StartPlaysTrackZeroAndAMissingPictureDoesNotStopTheRest) {
  auto* b = static_cast<CommonBullet*>(w.factory->Create(kId, 0, 0, 0, nullptr, nullptr, 0));
  ASSERT_NE(b, nullptr);
  auto* anime = b->anime_controller.Get();
  ASSERT_NE(anime, nullptr);
  auto* track0 = anime->animes[0].Get();
  auto* track1 = anime->animes[1].Get();
  EXPECT_TRUE(track0->IsPlaying());
  EXPECT_FALSE(track1->IsPlaying());
  auto* renderer = anime->sprite.Get();
  std::vector<std::string> shown;
  for (int i = 0; i < 12; ++i) {
    w->RunFrames(1);
    if (shown.empty() || shown.back() != renderer->sprite) shown.push_back(renderer->sprite);
  }
  // The atlas answers a frame after each request and only one request is in
  // flight, so cells are shown late or skipped; the missing picture is
  // answered with none, logged once, and the later cells still come.
  EXPECT_EQ(shown.front(), "effect/exp_orb_100_01");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "effect/exp_orb_001_03"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "effect/exp_orb_001_04"), shown.end());
  EXPECT_EQ(w.w.log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "missing"));

  // A reused bullet starts its track 0 from the first cell again.
  anime->PlayAnime(1, true);
  EXPECT_FALSE(track0->IsPlaying());
  b->Dispose();
  w->RunFixedSteps(1);
  ASSERT_EQ(w.factory->Create(kId, 0, 0, 0, nullptr, nullptr, 0), b);
  EXPECT_TRUE(track0->IsPlaying());
  EXPECT_FALSE(track1->IsPlaying());
  EXPECT_EQ(track0->FrameCount(), 0);
}

}  // namespace
