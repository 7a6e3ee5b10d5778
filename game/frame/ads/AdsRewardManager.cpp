#include "game/frame/ads/AdsRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"

namespace game {

namespace {
bool InBand(const MstAdsReward& row, int level) { return row.level_min <= level && level <= row.level_max; }
}  // namespace

int AdsRewardManager::RateSum(std::span<const MstAdsReward> rows, int totalLevel) {
  int sum = 0;
  for (const MstAdsReward& row : rows)
    if (InBand(row, totalLevel) && row.rate > 0) sum += row.rate;
  return sum;
}

const MstAdsReward* AdsRewardManager::Pick(std::span<const MstAdsReward> rows, int totalLevel, int r) {
  int running = 0;
  for (const MstAdsReward& row : rows) {
    if (!InBand(row, totalLevel) || row.rate <= 0) continue;
    running += row.rate;
    if (running >= r) return &row;
  }
  return nullptr;
}

MstAdsReward AdsRewardManager::GetLotteryItem(engine::World& world, int totalLevel) {
  const std::vector<MstAdsReward>& rows = world.State<MasterTables>().Instance<MstAdsReward>().DataList();
  const int sum = RateSum(rows, totalLevel);
  if (sum > 0) {
    const int r = world.random().Range(1, sum + 1);
    if (const MstAdsReward* row = Pick(rows, totalLevel, r)) return *row;
  }
  world.log().Error("AdsRewardManager: MstAdsReward has no row for total level " +
                    std::to_string(totalLevel) + "; the reward is item " + std::to_string(kFallbackItemId) +
                    " x " + std::to_string(kFallbackAmount));
  MstAdsReward fallback;
  fallback.item_id = kFallbackItemId;
  fallback.amount = kFallbackAmount;
  return fallback;
}

}  // namespace game
