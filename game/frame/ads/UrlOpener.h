#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

// The addresses the game asked to open, in order (World state). Stand-in
// for the platform's URL opener: an address is logged and recorded here;
// no desktop opener is run yet.
struct OpenedUrls {
  std::vector<std::string> urls;
};

void OpenUrl(engine::World& world, const std::string& url);

}  // namespace game
