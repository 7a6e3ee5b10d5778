#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped atlas of enemy 1010 holds the four direction walks its sprite
// track plays, three sprites each, and loads with no error.
TEST(EnemyAtlasContent, Enemy1010HasItsFourDirectionWalks) {
  testing_support::GameWorld world;
  auto* loader = world->CreateObject("Atlases")->AddComponent<game::SpriteAtlasLoader>();
  std::vector<std::string> answers;
  int asked = 0;
  for (const char* dir : {"front", "back", "left", "right"})
    for (int i = 1; i <= 3; ++i) {
      const std::string image = std::string("enemy_001010_") + dir + "_0" + std::to_string(i);
      ++asked;
      loader->CreateSprite("enemy_001010", image, [&answers, image](const game::AtlasSprite* s) {
        answers.push_back(s != nullptr ? s->name : "missing " + image);
      });
    }
  world->RunFrames(2);
  ASSERT_EQ(static_cast<int>(answers.size()), asked);
  for (const std::string& a : answers) EXPECT_EQ(a.rfind("enemy_001010/enemy_001010_", 0), 0u) << a;
  const game::AtlasSprite* front = loader->GetSprite("enemy_001010", "enemy_001010_front_01");
  ASSERT_NE(front, nullptr);
  EXPECT_GT(front->size.x, 0);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
