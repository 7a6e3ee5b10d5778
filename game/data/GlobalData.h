#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"
#include "game/data/SaveData.h"

namespace engine {
class World;
}

namespace game {

// One present of the present box as the game server lists it.
struct PresentData {
  int present_id = 0;
  int present_type = 0;
  int item_id = 0;
  int amount = 0;
  std::string message;

  static constexpr auto Fields() {
    using T = PresentData;
    using engine::Field;
    return std::make_tuple(Field("present_id", &T::present_id), Field("present_type", &T::present_type),
                           Field("item_id", &T::item_id), Field("amount", &T::amount),
                           Field("message", &T::message));
  }
  bool operator==(const PresentData&) const = default;
};

// The state of the whole run shared by every scene: the one save of the run
// and what the game server last told. Held by the World
// (world.State<GlobalData>()); never written to the save file.
class GlobalData {
 public:
  explicit GlobalData(engine::World& world) : SaveData(world) {}
  GlobalData(const GlobalData&) = delete;
  GlobalData& operator=(const GlobalData&) = delete;

  // The one save of the run, made once and never replaced: Load fills its
  // records and every progress rule changes them in place.
  game::SaveData SaveData;
  int Coin = 0;                // paid premium stones, as the server last reported
  int FreeCoin = 0;            // free premium stones, as the server last reported
  bool IsOffline = false;      // the run goes on without the game server
  bool IsInfoSpEnemy = false;  // the special-enemy notice was closed in this run
  std::optional<SpEnemyLotData>
      ClearSpEnemyData;                  // the special enemy just defeated, for the area map's banner
  bool IsDefeatSpEnemy = false;          // the special enemy fell in the running battle
  std::vector<PresentData> presentList;  // the present box as last listed

  // Coin plus FreeCoin (held inside int): the amount of item 1002 and the
  // currency header's stone count.
  int GetCoin() const;
};

}  // namespace game
