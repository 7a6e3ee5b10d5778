#include "game/battle/controls/BattlePlayerController.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"

namespace game {

void BattlePlayerController::Init(std::int64_t player_id, int player_no, bool is_host,
                                  const SummonerData& summoner) {
  player_id_ = player_id;
  player_no_ = player_no;
  is_host_ = is_host;
  summoner_data_ = summoner;
  jewel_text_ = "0";
  orb_text_ = "0";
  const int ranks = drop_item_rank_count < 0 ? 0 : drop_item_rank_count;
  drop_item_texts_.assign(static_cast<std::size_t>(ranks), "0");
  drop_item_count_.assign(static_cast<std::size_t>(ranks), 0);
}

void BattlePlayerController::InitEquips(const PlayerEquipment* equipment) {
  card_id_.clear();
  if (equipment != nullptr) {
    sword_id_ = equipment->m_SwordMstId;
    arrow_id_ = equipment->m_ArrowMstId;
    shield_id_ = equipment->m_ShieldMstId;
    magic_id_ = equipment->m_MagicMstId;
    for (int id :
         {equipment->m_BattleItemMstId1, equipment->m_BattleItemMstId2, equipment->m_BattleItemMstId3})
      if (id != 0) card_id_.push_back(id);
  }
}

void BattlePlayerController::AddExp(int experience) {
  orb_count_ += experience;
  orb_text_ = std::to_string(orb_count_);
}

void BattlePlayerController::AddJewel(int jewels) {
  jewel_count_ += jewels;
  jewel_text_ = std::to_string(jewel_count_);
}

void BattlePlayerController::AddTreasure(int item_mst_id, int rank) {
  const int index = rank - 1;
  if (index < 0 || index >= static_cast<int>(drop_item_count_.size())) return;
  drop_item_ids_.push_back(item_mst_id);
  ++drop_item_count_[static_cast<std::size_t>(index)];
  drop_item_texts_[static_cast<std::size_t>(index)] =
      std::to_string(drop_item_count_[static_cast<std::size_t>(index)]);
}

int BattlePlayerController::DropItemCount(int index) const {
  if (index < 0 || index >= static_cast<int>(drop_item_count_.size())) return 0;
  return drop_item_count_[static_cast<std::size_t>(index)];
}

void BattlePlayerController::Pause() { paused_ = true; }

void BattlePlayerController::Resume() { paused_ = false; }

BattleTsukaimaObject* BattlePlayerController::TsukaimaObject() const { return tsukaima_object_.Get(); }

void BattlePlayerController::SetTsukaimaObject(BattleTsukaimaObject* tsukaima) {
  tsukaima_object_.Reset(tsukaima);
}

void BattlePlayerController::Describe(engine::TypeBuilder<BattlePlayerController>& t) {
  t.Field("drop_item_rank_count", &BattlePlayerController::drop_item_rank_count);
}

}  // namespace game
