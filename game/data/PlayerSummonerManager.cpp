#include "game/data/PlayerSummonerManager.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"

namespace game {

SummonerData& PlayerSummonerManager::GetSummonerData(engine::World& world) {
  return world.State<GlobalData>().SaveData.summonerData;
}

const std::vector<MstLvupSummoner>& PlayerSummonerManager::GetList(engine::World& world) {
  return world.State<MasterTables>().Instance<MstLvupSummoner>().DataList();
}

const MstLvupSummoner* PlayerSummonerManager::Find(engine::World& world, SummonerLvType type, int level) {
  for (const MstLvupSummoner& row : GetList(world))
    if (row.type == type && row.lv == level) return &row;
  return nullptr;
}

int PlayerSummonerManager::Param(engine::World& world, SummonerLvType type, int level) {
  const MstLvupSummoner* row = Find(world, type, level);
  return row != nullptr ? row->param : kDefaultParam;
}

const MstLvupSummoner* PlayerSummonerManager::GetBattleCardHold(engine::World& world, int level) {
  return Find(world, SummonerLvType::BattleCardHold, level);
}
const MstLvupSummoner* PlayerSummonerManager::GetTsukaimaLvCap(engine::World& world, int level) {
  return Find(world, SummonerLvType::TsukaimaLvCap, level);
}
const MstLvupSummoner* PlayerSummonerManager::GetShieldCoolTimeCut(engine::World& world, int level) {
  return Find(world, SummonerLvType::ShieldCoolTimeCut, level);
}
const MstLvupSummoner* PlayerSummonerManager::GetMagicCoolTimeCut(engine::World& world, int level) {
  return Find(world, SummonerLvType::MagicCoolTimeCut, level);
}
const MstLvupSummoner* PlayerSummonerManager::GetArrowUsablleTime(engine::World& world, int level) {
  return Find(world, SummonerLvType::ArrowUsablleTime, level);
}

int PlayerSummonerManager::GetBattleCardHoldParam(engine::World& world, int level) {
  return Param(world, SummonerLvType::BattleCardHold, level);
}
int PlayerSummonerManager::GetTsukaimaLvCapParam(engine::World& world, int level) {
  return Param(world, SummonerLvType::TsukaimaLvCap, level);
}
int PlayerSummonerManager::GetShieldCoolTimeCutParam(engine::World& world, int level) {
  return Param(world, SummonerLvType::ShieldCoolTimeCut, level);
}
int PlayerSummonerManager::GetMagicCoolTimeCutParam(engine::World& world, int level) {
  return Param(world, SummonerLvType::MagicCoolTimeCut, level);
}
int PlayerSummonerManager::GetArrowUsablleTimeParam(engine::World& world, int level) {
  return Param(world, SummonerLvType::ArrowUsablleTime, level);
}

}  // namespace game
