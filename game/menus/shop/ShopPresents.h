#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/GlobalData.h"

namespace engine {
class World;
}

namespace game {

// The goods of a stone purchase, which the game server hands over as
// presents in its answer and the shop receives at once, without reward
// dialogs.
struct ShopPresents {
  // The presents of an enciphered present list; nullopt (logged) when the
  // text does not decipher or does not read as a list of presents.
  static std::optional<std::vector<PresentData>> GetPresentList(engine::World& world, std::string_view text);
  // Adds each present's item and records the present as received, skipping
  // presents of stones (the server's count stands for those), then saves.
  static void ReceiveAll(engine::World& world, const std::vector<PresentData>& presents);
};

}  // namespace game
