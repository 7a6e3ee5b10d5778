#include "game/data/PlayerEquipmentManager.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"

namespace game {

namespace {

PlayerEquipmentList& ListOf(engine::World& world) {
  return world.State<GlobalData>().SaveData.playerEquipmentList;
}

}  // namespace

std::span<PlayerEquipment> PlayerEquipmentManager::GetEquipmentList(engine::World& world) {
  return ListOrEmpty(ListOf(world).dataList);
}

PlayerEquipment* PlayerEquipmentManager::GetEquipmentFromTsukaima(engine::World& world, int tsukaima_id) {
  for (PlayerEquipment& set : GetEquipmentList(world))
    if (set.m_TsukaimaMstId == tsukaima_id) return &set;
  return nullptr;
}

PlayerEquipment* PlayerEquipmentManager::GetEquipmentFromPage(engine::World& world, int page) {
  const auto list = GetEquipmentList(world);
  if (page < 0 || static_cast<std::size_t>(page) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(page)];
}

int PlayerEquipmentManager::GetNowTsukaima(engine::World& world) { return ListOf(world).currentTsukaima; }

void PlayerEquipmentManager::SetNowTsukaima(engine::World& world, int tsukaima_id) {
  ListOf(world).currentTsukaima = tsukaima_id;
}

PlayerEquipment* PlayerEquipmentManager::GetNowEquipment(engine::World& world) {
  return GetEquipmentFromTsukaima(world, GetNowTsukaima(world));
}

int PlayerEquipmentManager::GetNowPage(engine::World& world) {
  return GetPageFromTsukaima(world, GetNowTsukaima(world));
}

int PlayerEquipmentManager::GetPageFromTsukaima(engine::World& world, int tsukaima_id) {
  const auto list = GetEquipmentList(world);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].m_TsukaimaMstId == tsukaima_id) return static_cast<int>(i);
  return 0;
}

PlayerEquipment PlayerEquipmentManager::GetTutorialEquipment() {
  PlayerEquipment set;
  set.m_TsukaimaMstId = kTutorialTsukaimaId;
  set.m_MagicMstId = 10001;
  set.m_SwordMstId = 1001;
  set.m_ArrowMstId = 2001;
  set.m_ShieldMstId = 3001;
  set.m_BattleItemMstId1 = 3001;
  set.m_BattleItemMstId2 = 0;
  set.m_BattleItemMstId3 = 0;
  return set;
}

}  // namespace game
