#include "game/story/ZazirTalkManager.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/PlayerShopManager.h"
#include "game/story/LineLottery.h"

namespace game {

const MstShopTalkGroup* ZazirTalkManager::GetTalkGroup(engine::World& world, ShopTalkTiming timing) {
  std::vector<const MstShopTalkGroup*> candidates;
  for (const MstShopTalkGroup& g : world.State<MasterTables>().Instance<MstShopTalkGroup>().DataList()) {
    if (g.playTiming != timing) continue;
    if (!IsLottableCondition(world, g) || !IsLottableMonth(world, g) || !IsLottableDay(world, g) ||
        !IsLottableTime(world, g))
      continue;
    if (IsAlreadyPlayed(world, g)) continue;
    candidates.push_back(&g);
  }
  return LineLottery::Draw(candidates, world.random());
}

std::vector<const MstShopTalk*> ZazirTalkManager::GetTalkListFromGroup(engine::World& world, int group_id) {
  std::vector<const MstShopTalk*> pages;
  for (const MstShopTalk& t : world.State<MasterTables>().Instance<MstShopTalk>().DataList())
    if (t.group_id == group_id) pages.push_back(&t);
  return pages;
}

bool ZazirTalkManager::IsLottableCondition(engine::World& world, const MstShopTalkGroup& group) {
  switch (group.lotcondition) {
    case ShopTalkLotType::None:
      return true;
    case ShopTalkLotType::PlayWorld:
      return group.lotparam == MenuGameData::Instance(world).LastPlayedWorldID;
    case ShopTalkLotType::ClearArea:
      return PlayerQuestManager::GetIsClearArea(world, group.lotparam);
    case ShopTalkLotType::ItemLineupUpdate:
      return PlayerShopManager::IsNewProductArrival(world);
  }
  return false;
}

bool ZazirTalkManager::IsLottableMonth(engine::World& world, const MstShopTalkGroup& group) {
  return LineLottery::IsLottableMonth(group.month, world.clock().Local());
}

bool ZazirTalkManager::IsLottableDay(engine::World& world, const MstShopTalkGroup& group) {
  return LineLottery::IsLottableDay(group.day, world.clock().Local());
}

bool ZazirTalkManager::IsLottableTime(engine::World& world, const MstShopTalkGroup& group) {
  return LineLottery::IsLottableTime(group.time_start, group.time_end, world.clock().Local());
}

bool ZazirTalkManager::IsAlreadyPlayed(engine::World& world, const MstShopTalkGroup& group) {
  return group.onceonly && PlayerShopManager::IsTalkAlreadyPlayed(world, group.mst_id);
}

}  // namespace game
