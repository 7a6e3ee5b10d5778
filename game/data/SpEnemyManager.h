#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The special-enemy lottery and where the special enemy waits, on the saved
// SpEnemyLotData. Every draw goes through the World's random source. Static;
// keeps no state; never saves.
class SpEnemyManager {
 public:
  // Chance draws are out of this many.
  static constexpr int kLotRange = 10000;

  // The draw on a lottery record (the caller has added the battle's
  // increment to lotValue first):
  //  1. nothing while a special enemy waits;
  //  2. the area: one uniform draw among the cleared lottery areas (LotArea),
  //     made before any row is tried; nothing more without one;
  //  3. c = curve_sp_enemy_lot(highest total familiar level / 300), held to 0..1;
  //  4. a row takes part when lotValue >= trunc(min + (max - min) * c);
  //  5. each taking-part row in table order draws r in 0..9999 and wins when
  //     r < trunc(lotrate * 100): the record opens with the row's enemy and
  //     the area of step 2, and the draw stops.
  // lotValue is never changed here.
  static void Lot(engine::World& world, SpEnemyLotData& record);
  // The same on the saved record.
  static void Lot(engine::World& world);
  // A uniformly drawn cleared area (clear_state above 0) whose MstArea has
  // spEnemy set, in tree order; -1 (and no draw) when there is none.
  static int LotArea(engine::World& world);

  // The area has an MstArea row with spEnemy set.
  static bool IsLotArea(engine::World& world, int area_id);
  // The special enemy is open and waits in this area.
  static bool IsWarningArea(engine::World& world, int area_id);
  // The special enemy is open and its area lies in this (existing) world.
  static bool IsSpEnemyWorld(engine::World& world, int world_id);
  // The special enemy is open and its area's world lies in this (existing) quest.
  static bool IsSpEnemyQuest(engine::World& world, int quest_id);
  // The special enemy is open and its notice was not closed in this run.
  static bool GetInfoSpEnemyAppear(engine::World& world);
  // Opens the special-enemy notice ("WantedDialog" of the Dialog kind). Once
  // it has arrived and carries a WantedDialog, the dialog gets the two
  // callbacks and the record's area and enemy. A notice that arrives null or
  // without its WantedDialog is logged (the object destroyed) and counts as
  // closed: on_finish_close runs, so a caller waiting for the notice goes on.
  // Returns the load's handle.
  static engine::RoutineId CreateSpEnemyInfo(engine::World& world, std::function<void()> on_finish_close,
                                             std::function<void()> on_finish_go);
  // Makes the menus' selection the waiting special enemy's area: its saved
  // clear_state, the area, the area's world and that world's quest. False,
  // logged, with the selection untouched, when the area, its world or its
  // quest has no row or the area has no saved result.
  static bool SelectSpEnemyArea(engine::World& world);
};

}  // namespace game
