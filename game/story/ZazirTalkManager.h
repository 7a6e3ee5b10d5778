#pragma once
#include <vector>

#include "game/data/MstQuestRecords.h"

namespace engine {
class World;
}

namespace game {

// The shopkeeper's talk lottery: the group of a timing drawn from
// MstShopTalkGroup by condition, calendar and priority, and the pages of a
// group. The played groups are the save's ShopData.playTalkGroupList, which
// the shop writes. Static; keeps no state.
class ZazirTalkManager {
 public:
  // The drawn group of the timing, or null when no group is left.
  static const MstShopTalkGroup* GetTalkGroup(engine::World& world, ShopTalkTiming timing);
  // The MstShopTalk rows of the group, in table order.
  static std::vector<const MstShopTalk*> GetTalkListFromGroup(engine::World& world, int group_id);

  static bool IsLottableCondition(engine::World& world, const MstShopTalkGroup& group);
  static bool IsLottableMonth(engine::World& world, const MstShopTalkGroup& group);
  static bool IsLottableDay(engine::World& world, const MstShopTalkGroup& group);
  static bool IsLottableTime(engine::World& world, const MstShopTalkGroup& group);
  // Once-only and already played.
  static bool IsAlreadyPlayed(engine::World& world, const MstShopTalkGroup& group);
};

}  // namespace game
