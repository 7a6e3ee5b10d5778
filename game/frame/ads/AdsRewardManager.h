#pragma once
#include <span>

#include "game/data/MstQuestRecords.h"

namespace engine {
class World;
}

namespace game {

// Draws the reward of a finished advert viewing from the advert-reward
// table by the player's total familiar level.
class AdsRewardManager {
 public:
  static constexpr int kFallbackItemId = 1003;  // the continue item
  static constexpr int kFallbackAmount = 1;

  // Among the rows whose level band holds totalLevel (both ends included),
  // in table order, r is drawn from 1 to the sum of their rates from the
  // World's random source (seeded, so runs repeat). With no row in band, or
  // no positive rate, the reward is 1003 x 1 (mst_id 0), logged.
  static MstAdsReward GetLotteryItem(engine::World& world, int totalLevel);
  // The row the draw r (1..sum of rates) picks among rows in band: the first
  // at which the running sum of rates reaches r. Null when none does.
  static const MstAdsReward* Pick(std::span<const MstAdsReward> rows, int totalLevel, int r);
  static int RateSum(std::span<const MstAdsReward> rows, int totalLevel);
};

}  // namespace game
