#include "game/story/TsukaimaTalkManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/TsukaimaManager.h"
#include "game/story/LineLottery.h"

namespace game {

std::vector<std::string> TsukaimaTalkManager::GetTalk(engine::World& world, int tsukaima_mst_id) {
  const MstTsukaimaTalk* row = GetRandomMessage(world, tsukaima_mst_id);
  if (row == nullptr) return {};
  return {row->message};
}

const MstTsukaimaTalk* TsukaimaTalkManager::GetRandomMessage(engine::World& world, int tsukaima_mst_id) {
  std::vector<const MstTsukaimaTalk*> candidates;
  for (const MstTsukaimaTalk& r : world.State<MasterTables>().Instance<MstTsukaimaTalk>().DataList()) {
    if (r.tsukaima_mst_id != tsukaima_mst_id) continue;
    if (!IsLottableCondition(world, r) || !IsLottableMonth(world, r) || !IsLottableDay(world, r) ||
        !IsLottableTime(world, r))
      continue;
    if (!r.anytime && IsAlreadyPlayed(world, r.mst_id)) continue;
    candidates.push_back(&r);
  }
  const MstTsukaimaTalk* drawn = LineLottery::Draw(candidates, world.random());
  if (drawn != nullptr) world.State<Played>()._PlayedList.push_back(drawn->mst_id);
  return drawn;
}

void TsukaimaTalkManager::ResetTalk(engine::World& world) { world.State<Played>()._PlayedList.clear(); }

bool TsukaimaTalkManager::IsLottableCondition(engine::World& world, const MstTsukaimaTalk& row) {
  const MenuGameData& menu = MenuGameData::Instance(world);
  switch (row.lotcondition) {
    case TsukaimaTalkLotType::None:
      return true;
    case TsukaimaTalkLotType::Tutorial:
      return false;
    case TsukaimaTalkLotType::PlayWorld:
      return row.lotparam == menu.LastPlayedWorldID;
    case TsukaimaTalkLotType::ClearArea:
      return row.lotparam == menu.LastClearedArea;
    case TsukaimaTalkLotType::TsukaimaJoin:
      return TsukaimaManager::IsHaveTsukaima(world, row.tsukaima_mst_id);
    case TsukaimaTalkLotType::Friendly: {
      const UserTsukaima* owned = TsukaimaManager::GetUserTsukaima(world, row.tsukaima_mst_id);
      return owned != nullptr && owned->friendly >= static_cast<float>(row.lotparam);
    }
  }
  return false;
}

bool TsukaimaTalkManager::IsLottableMonth(engine::World& world, const MstTsukaimaTalk& row) {
  return LineLottery::IsLottableMonth(row.month, world.clock().Local());
}

bool TsukaimaTalkManager::IsLottableDay(engine::World& world, const MstTsukaimaTalk& row) {
  return LineLottery::IsLottableDay(row.day, world.clock().Local());
}

bool TsukaimaTalkManager::IsLottableTime(engine::World& world, const MstTsukaimaTalk& row) {
  return LineLottery::IsLottableTime(row.time_start, row.time_end, world.clock().Local());
}

bool TsukaimaTalkManager::IsAlreadyPlayed(engine::World& world, int mst_id) {
  const std::vector<int>& played = world.State<Played>()._PlayedList;
  return std::find(played.begin(), played.end(), mst_id) != played.end();
}

}  // namespace game
