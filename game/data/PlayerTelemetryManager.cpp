#include "game/data/PlayerTelemetryManager.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/platform/Attribution.h"
#include "game/data/TsukaimaManager.h"

namespace game {

namespace {

std::string Dec(int v) { return std::to_string(v); }

}  // namespace

std::string PlayerTelemetryManager::SixDigits(int id) {
  const long long magnitude = std::llabs(static_cast<long long>(id));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return id < 0 ? "-" + digits : digits;
}

void PlayerTelemetryManager::SendTelemetry(engine::World& world, std::string_view event_name,
                                           const Pairs& pairs) {
  if (pairs.empty()) return;
  engine::Attribution::Of(world).RichEvent(event_name, pairs);
  Pairs copied;
  copied.reserve(pairs.size());
  for (const auto& [key, value] : pairs) {
    copied.emplace_back(key, value);
    world.log().Debug("<color=yellow>[" + std::string(event_name) + "]" + key + ":" + value + "</color>");
  }
  engine::Analytics::Of(world).CustomEvent(event_name, copied);
}

void PlayerTelemetryManager::SendItemGet(engine::World& world, int item_id, int amount) {
  SendTelemetry(world, "item_get", {{"item_" + Dec(item_id), Dec(amount)}});
}

void PlayerTelemetryManager::SendItemConsume(engine::World& world, int item_id, int amount) {
  SendTelemetry(world, "item_consume", {{"item_" + Dec(item_id), Dec(amount)}});
}

void PlayerTelemetryManager::SendItemPurchase(engine::World& world, int item_id, int amount) {
  SendTelemetry(world, "item_purchase", {{"product_" + Dec(item_id), Dec(amount)}});
}

void PlayerTelemetryManager::SendUnlockWorld(engine::World& world, int world_id) {
  SendTelemetry(world, "unlock_world", {{"world_" + Dec(world_id), "1"}});
}

void PlayerTelemetryManager::SendTsukaimaLvUp(engine::World& world, int tsukaima_mst_id) {
  const UserTsukaima* owned = TsukaimaManager::GetUserTsukaima(world, tsukaima_mst_id);
  if (owned == nullptr) return;
  const std::string id = SixDigits(tsukaima_mst_id);
  SendTelemetry(world, "tsukaima_levelup_" + id,
                {{"af_content_type", id},
                 {"level_total_" + Dec(owned->level), "1"},
                 {"level_vital_" + Dec(owned->level_vital), "1"},
                 {"level_attack_" + Dec(owned->level_attack), "1"},
                 {"level_defense_" + Dec(owned->level_defense), "1"}});
}

void PlayerTelemetryManager::SendTutorialIsCleared(engine::World& world) {
  SendTelemetry(world, "af_tutorial_completion", {{"tutorial_complete", "1"}});
}

void PlayerTelemetryManager::SendLogin(engine::World& world) {
  SendTelemetry(world, "af_login", {{"login", "1"}});
}

void PlayerTelemetryManager::SendBattleWin(engine::World& world, int medal, int area_id, int tsukaima_id,
                                           int jewel, int exp) {
  Pairs pairs{{"medal_" + Dec(medal), "1"}, {"tsukaima_" + Dec(tsukaima_id), "1"}};
  if (const UserTsukaima* owned = TsukaimaManager::GetUserTsukaima(world, tsukaima_id)) {
    // The won event's level keys end in "_"; the lost event's do not.
    pairs.emplace_back("tsukaima_lv_total", Dec(owned->GetTotalLevel()));
    pairs.emplace_back("tsukaima_lv_vital_", Dec(owned->level_vital));
    pairs.emplace_back("tsukaima_lv_attack_", Dec(owned->level_attack));
    pairs.emplace_back("tsukaima_lv_defense_", Dec(owned->level_defense));
  }
  pairs.emplace_back("jewel", Dec(jewel));
  pairs.emplace_back("exp", Dec(exp));
  SendTelemetry(world, "af_level_achieved_" + Dec(area_id), pairs);
}

void PlayerTelemetryManager::SendBattleLose(engine::World& world, int medal, int area_id, int tsukaima_id,
                                            int wave) {
  Pairs pairs{{"medal_" + Dec(medal), "1"}, {"tsukaima_" + Dec(tsukaima_id), "1"}};
  if (const UserTsukaima* owned = TsukaimaManager::GetUserTsukaima(world, tsukaima_id)) {
    pairs.emplace_back("tsukaima_lv_total", Dec(owned->GetTotalLevel()));
    pairs.emplace_back("tsukaima_lv_vital", Dec(owned->level_vital));
    pairs.emplace_back("tsukaima_lv_attack", Dec(owned->level_attack));
    pairs.emplace_back("tsukaima_lv_defense", Dec(owned->level_defense));
  }
  pairs.emplace_back("wave_" + Dec(wave), "1");
  SendTelemetry(world, "af_level_lose_" + Dec(area_id), pairs);
}

void PlayerTelemetryManager::SendGameOverEnemy(engine::World& world, int enemy_id, int vital, int attack,
                                               int defense) {
  const long long total = static_cast<long long>(vital) + attack + defense;
  SendTelemetry(world, "enemy_gameover_" + Dec(enemy_id),
                {{"level_total_" + std::to_string(total), "1"},
                 {"enemy_vital_" + Dec(vital), "1"},
                 {"enemy_attack_" + Dec(attack), "1"},
                 {"enemy_defense_" + Dec(defense), "1"}});
}

void PlayerTelemetryManager::SendPlayArea(engine::World& world, int area_id) {
  SendTelemetry(world, "play_area", {{"area_" + Dec(area_id), "1"}});
}

void PlayerTelemetryManager::SendGetTsukaima(engine::World& world, int tsukaima_id) {
  SendTelemetry(world, "get_tsukaima", {{"tsukaima_" + Dec(tsukaima_id), "1"}});
}

void PlayerTelemetryManager::SendAdsReward(engine::World& world, int reward_id) {
  SendTelemetry(world, "ads_reward", {{"reward_" + Dec(reward_id), "1"}});
}

}  // namespace game
