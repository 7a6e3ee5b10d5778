#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

using game::AtlasSprite;
using game::SpriteAtlasLoader;

// A World with a scene atlas loader, a bundle server and, when asked for, a
// built-in "SpriteAtlas/bullet" whose sprites are 8 x 8 (the shipped atlas,
// which its bundle carries, has other sizes).
struct AtlasRig {
  explicit AtlasRig(bool built_in_copy = false);
  ~AtlasRig();
  // Records each answer: the sprite's name and width, or "-".
  SpriteAtlasLoader::LoadFinishEvent Keep();
  testing_support::TestWorld world;
  bundle_test::WorldBundles bundles{*world};
  SpriteAtlasLoader* loader = nullptr;
  std::vector<std::string> answers;
};

// The width of the shipped atlas's sprite at this index.
int ShippedWidth(int index);

}  // namespace frame_test
