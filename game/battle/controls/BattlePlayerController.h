#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/SaveRecords.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

struct MstBattleItem;
class BattleTsukaimaObject;
class BattleMagicSwordController;
class BattleMagicArrowController;
class BattleMagicShieldController;
class BattleMagicMagicController;
class BattleCardControllerParent;

// The player's side of a battle: the loadout chosen for it, the familiar,
// the magic controllers (sword, arrows, shield, magic), the cool times, and
// what the player picked up (jewels, experience, item boxes by rank) with
// its HUD counters. The battle scene initialises it during loading and
// pauses and resumes it.
class BattlePlayerController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattlePlayerController>& t);
  // Designer fields.
  // Item-box ranks counted (rank 1 first) when no drop_item texts are set;
  // with texts, one rank per text.
  int drop_item_rank_count = 3;
  engine::Ref<engine::Text> jewel_text;
  engine::Ref<engine::Text> orb_text;
  std::vector<engine::Ref<engine::Text>> drop_item;  // one counter per rank, rank 1 first
  // One burst per rank, same order as drop_item.
  std::vector<engine::Ref<engine::ParticleSystem>> drop_item_particles;
  engine::Ref<BattleMagicSwordController> sword_controller;
  engine::Ref<BattleMagicArrowController> arrow_controller;
  engine::Ref<BattleMagicShieldController> shield_controller;
  engine::Ref<BattleMagicMagicController> magic_controller;
  engine::Ref<BattleCardControllerParent> card_controller;  // the card row

  // Stores the identity and the summoner levels; every counter text shows
  // "0" and the box counts are zeroed, one per rank.
  void Init(std::int64_t player_id, int player_no, bool is_host, const SummonerData& summoner);
  // Takes the ids of the loadout: sword, arrow, shield and magic, and the
  // battle items of the three slots in order, empty slots left out. Without
  // a set every id stays 0. Then initialises the sword, arrow, shield and
  // magic controllers and the card row, in that order, each finding its own
  // master rows.
  void InitEquips(const PlayerEquipment* equipment);

  // Cool times in fixed steps, computed in single precision and truncated:
  // the item's cool_time x 60; the magic's cool_time x 60 x r x (the
  // familiar's buffed ratio of r), r = (100 - summoner cut) x 0.01; the
  // shield's (charge_max x 60) x r x (the buffed ratio of r). 0 without a
  // master row (logged).
  int GetItemCoolTimeFrame(const MstBattleItem& item) const;
  int GetMagicCoolTimeFrame() const;
  int GetShieldRecoveryFrame() const;

  BattleMagicSwordController* SwordController() const;
  BattleMagicArrowController* ArrowController() const;
  BattleMagicShieldController* ShieldController() const;
  BattleMagicMagicController* MagicController() const;
  BattleCardControllerParent* CardController() const;

  void AddExp(int experience);
  void AddJewel(int jewels);
  // An item box of this rank (1-based) reached its gauge; a rank outside the
  // shown ranks is ignored.
  void AddTreasure(int item_mst_id, int rank);

  int GetJewelCount() const { return jewel_count_; }
  int GetOrbCount() const { return orb_count_; }
  int JewelCount() const { return jewel_count_; }
  int OrbCount() const { return orb_count_; }
  const std::vector<int>& DropItemIds() const { return drop_item_ids_; }
  // Boxes picked up of a rank (0-based); 0 outside the ranks.
  int DropItemCount(int index) const;

  // The game is paused from / resumed to CONTROLABLE: forwarded to the magic.
  void Pause();
  void Resume();
  bool IsPaused() const { return paused_; }

  // One more familiar of this player has loaded.
  void Count() { ++player_count_; }
  int PlayerCount() const { return player_count_; }
  int PlayerNum() const { return player_num_; }

  BattleTsukaimaObject* TsukaimaObject() const;
  void SetTsukaimaObject(BattleTsukaimaObject* tsukaima);

  std::int64_t PlayerId() const { return player_id_; }
  int PlayerNo() const { return player_no_; }
  bool IsHost() const { return is_host_; }
  const SummonerData& summonerData() const { return summoner_data_; }

  int swordID() const { return sword_id_; }
  int arrowID() const { return arrow_id_; }
  int shieldID() const { return shield_id_; }
  int magicID() const { return magic_id_; }
  const std::vector<int>& cardID() const { return card_id_; }

  // The counters as shown by the HUD.
  const std::string& JewelText() const { return jewel_text_; }
  const std::string& OrbText() const { return orb_text_; }
  const std::vector<std::string>& DropItemTexts() const { return drop_item_texts_; }

 private:
  std::int64_t player_id_ = 0;
  int player_no_ = 0;
  bool is_host_ = false;
  int player_num_ = 1;
  int player_count_ = 0;
  int jewel_count_ = 0;
  int orb_count_ = 0;
  engine::Ref<BattleTsukaimaObject> tsukaima_object_;
  int sword_id_ = 0;
  int arrow_id_ = 0;
  int shield_id_ = 0;
  int magic_id_ = 0;
  std::vector<int> card_id_;
  SummonerData summoner_data_{};
  std::vector<int> drop_item_ids_;
  std::vector<int> drop_item_count_;
  std::string jewel_text_ = "0";
  std::string orb_text_ = "0";
  std::vector<std::string> drop_item_texts_;
  bool paused_ = false;
  void ShowCount(const engine::Ref<engine::Text>& text, int count);
  // Where an item box's burst is emitted: one particle from the rank's system.
  void EmitDropItemParticle(std::size_t index);
  int drop_item_particle_bursts_ = 0;

 public:
  // Item-box bursts emitted so far (every rank).
  int DropItemParticleBursts() const { return drop_item_particle_bursts_; }
};

}  // namespace game
