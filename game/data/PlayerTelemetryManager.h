#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {
class World;
}

namespace game {

// The single sink of analytics events. Every event is a name and text pairs;
// it goes to the install-attribution service as a rich event and to the
// engine's analytics as a custom event, with one log line per pair.
// Numbers are written in decimal. Static; keeps no state.
class PlayerTelemetryManager {
 public:
  using Pairs = engine::EventPairs;

  // Sends nothing for an empty table.
  static void SendTelemetry(engine::World& world, std::string_view event_name, const Pairs& pairs);

  // "item_get": "item_<id>" -> amount.
  static void SendItemGet(engine::World& world, int item_id, int amount);
  // "item_consume": "item_<id>" -> amount.
  static void SendItemConsume(engine::World& world, int item_id, int amount);
  // "item_purchase": "product_<id>" -> amount.
  static void SendItemPurchase(engine::World& world, int item_id, int amount);
  // "unlock_world": "world_<id>" -> "1".
  static void SendUnlockWorld(engine::World& world, int world_id);
  // "tsukaima_levelup_<six-digit id>" with the saved levels of the familiar;
  // nothing when the familiar is not owned.
  static void SendTsukaimaLvUp(engine::World& world, int tsukaima_mst_id);
  // "af_tutorial_completion": "tutorial_complete" -> "1".
  static void SendTutorialIsCleared(engine::World& world);
  // "af_login": "login" -> "1".
  static void SendLogin(engine::World& world);
  // "af_level_achieved_<area>": medal, familiar, the owned familiar's levels
  // (keys with a trailing "_"), jewel and exp.
  static void SendBattleWin(engine::World& world, int medal, int area_id, int tsukaima_id, int jewel,
                            int exp);
  // "af_level_lose_<area>": medal, familiar, the owned familiar's levels
  // (keys without a trailing "_"), "wave_<wave>".
  static void SendBattleLose(engine::World& world, int medal, int area_id, int tsukaima_id, int wave);
  // "enemy_defeat": "enemy_<id>" -> count per entry, in the given order;
  // nothing for an empty table.
  // Takes any range of (enemy id, count) pairs: an InsertionMap<int, int> or
  // a vector of pairs.
  template <class Counts>
  static void SendEnemyDefeat(engine::World& world, const Counts& counts) {
    Pairs pairs;
    for (const auto& [enemy_id, count] : counts)
      pairs.emplace_back("enemy_" + std::to_string(enemy_id), std::to_string(count));
    SendTelemetry(world, "enemy_defeat", pairs);
  }
  // "enemy_gameover_<id>": the enemy's total, vital, attack and defence levels.
  static void SendGameOverEnemy(engine::World& world, int enemy_id, int vital, int attack, int defense);
  // "play_area": "area_<id>" -> "1".
  static void SendPlayArea(engine::World& world, int area_id);
  // "get_tsukaima": "tsukaima_<id>" -> "1".
  static void SendGetTsukaima(engine::World& world, int tsukaima_id);
  // "ads_reward": "reward_<id>" -> "1".
  static void SendAdsReward(engine::World& world, int reward_id);

  // The id with at least six digits, zero-padded ("001201"); a negative id
  // keeps its sign in front of the digits.
  static std::string SixDigits(int id);
};

}  // namespace game
