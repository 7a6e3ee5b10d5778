#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/GlobalData.h"

namespace engine {
class World;
}

namespace game {

// The present box's rules: reading the server's list and receiving presents.
// Static; keeps no state.
class PresentManager {
 public:
  using PresentData = game::PresentData;
  static constexpr int ITEM_ID_MIRACLE_COIN = 1002;  // stones: the server counts them

  // The presents of an enciphered list still to be received: the server's
  // order less every (present_id, present_type) the save records as
  // received. nullopt, logged, for a text that does not decipher or does
  // not read as an array of presents.
  static std::optional<std::vector<PresentData>> GetPresentList(engine::World& world,
                                                                std::string_view cipher_text);
  // The list less every present the save records as received.
  static std::vector<PresentData> WithoutReceived(engine::World& world, std::vector<PresentData> list);
  // Adds every present but stones to the inventory (no analytics event)
  // and records it as received, then saves once; an empty list does nothing
  // and saves nothing. Always true.
  static bool ReceiveAll(engine::World& world, const std::vector<PresentData>& presents);
};

}  // namespace game
