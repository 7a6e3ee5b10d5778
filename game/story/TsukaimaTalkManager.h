#pragma once
#include <string>
#include <vector>

#include "game/data/MstFamiliarRecords.h"

namespace engine {
class World;
}

namespace game {

// The home familiar's line lottery over MstTsukaimaTalk. A line that is not
// marked anytime is said at most once per run: the ids drawn are kept in
// World-held state for the whole run (never saved), emptied only by ResetTalk.
class TsukaimaTalkManager {
 public:
  // The ids of the lines drawn in this run (World-held).
  struct Played {
    std::vector<int> _PlayedList;
  };

  // The drawn line as a one-element array; empty when no line is left.
  static std::vector<std::string> GetTalk(engine::World& world, int tsukaima_mst_id);
  static void ResetTalk(engine::World& world);

  static bool IsLottableCondition(engine::World& world, const MstTsukaimaTalk& row);
  static bool IsLottableMonth(engine::World& world, const MstTsukaimaTalk& row);
  static bool IsLottableDay(engine::World& world, const MstTsukaimaTalk& row);
  static bool IsLottableTime(engine::World& world, const MstTsukaimaTalk& row);
  static bool IsAlreadyPlayed(engine::World& world, int mst_id);

 private:
  // The drawn row, marked played; null when none is left.
  static const MstTsukaimaTalk* GetRandomMessage(engine::World& world, int tsukaima_mst_id);
};

}  // namespace game
