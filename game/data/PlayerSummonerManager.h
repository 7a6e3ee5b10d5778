#pragma once
#include <vector>

#include "game/data/MstFamiliarRecords.h"
#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The summoner's five upgrade levels (SummonerData) turned into battle
// parameters through MstLvupSummoner. Static; keeps no state.
class PlayerSummonerManager {
 public:
  // Param of a level that has no row.
  static constexpr int kDefaultParam = 1;

  static SummonerData& GetSummonerData(engine::World& world);
  static const std::vector<MstLvupSummoner>& GetList(engine::World& world);

  // The first row, in table order, of the type whose lv is the level, or null.
  static const MstLvupSummoner* GetBattleCardHold(engine::World& world, int level);
  static const MstLvupSummoner* GetTsukaimaLvCap(engine::World& world, int level);
  static const MstLvupSummoner* GetShieldCoolTimeCut(engine::World& world, int level);
  static const MstLvupSummoner* GetMagicCoolTimeCut(engine::World& world, int level);
  static const MstLvupSummoner* GetArrowUsablleTime(engine::World& world, int level);

  // That row's param, or 1 without a row.
  static int GetBattleCardHoldParam(engine::World& world, int level);
  static int GetTsukaimaLvCapParam(engine::World& world, int level);
  // Percent cut of the shield's recovery time.
  static int GetShieldCoolTimeCutParam(engine::World& world, int level);
  // Percent cut of the magic's cool time.
  static int GetMagicCoolTimeCutParam(engine::World& world, int level);
  // Length of the arrow's time gauge, in fixed steps.
  static int GetArrowUsablleTimeParam(engine::World& world, int level);

  static const MstLvupSummoner* Find(engine::World& world, SummonerLvType type, int level);
  static int Param(engine::World& world, SummonerLvType type, int level);
};

}  // namespace game
