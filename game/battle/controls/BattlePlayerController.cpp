/*
 * Holds one player's loadout, familiar and pick-up counts, and turns master data into cool times
 * in fixed steps. Init stores the summoner levels that the magic and shield times read; InitEquips
 * stores the loadout ids and then passes this object to the controls. A pick-up raises a number,
 * its string copy and, where one is placed, the HUD text together. SetTsukaimaObject has to come
 * before InitEquips for the sword control, which takes the current player's familiar once, in its
 * Initialize.
 */
#include "game/battle/controls/BattlePlayerController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattleMagicSwordController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerSummonerManager.h"

namespace game {

void BattlePlayerController::ShowCount(const engine::Ref<engine::Text>& text, int count) {
  if (engine::Text* t = text.Get()) t->text = std::to_string(count);
}

void BattlePlayerController::Init(std::int64_t player_id, int player_no, bool is_host,
                                  const SummonerData& summoner) {
  player_id_ = player_id;
  player_no_ = player_no;
  is_host_ = is_host;
  summoner_data_ = summoner;
  jewel_text_ = "0";
  orb_text_ = "0";
  ShowCount(jewel_text, 0);
  ShowCount(orb_text, 0);
  // Placed texts win over drop_item_rank_count: with four texts there are four ranks even if the
  // count says 3. A negative count becomes 0, since the cast to size_t below would make it a huge
  // size.
  int ranks = drop_item.empty() ? drop_item_rank_count : static_cast<int>(drop_item.size());
  if (ranks < 0) ranks = 0;
  drop_item_texts_.assign(static_cast<std::size_t>(ranks), "0");
  drop_item_count_.assign(static_cast<std::size_t>(ranks), 0);
  for (const auto& text : drop_item) ShowCount(text, 0);
}

void BattlePlayerController::InitEquips(const PlayerEquipment* equipment) {
  // Emptied first, so that a repeated call does not append the new items to the former ones.
  card_id_.clear();
  if (equipment != nullptr) {
    sword_id_ = equipment->m_SwordMstId;
    arrow_id_ = equipment->m_ArrowMstId;
    shield_id_ = equipment->m_ShieldMstId;
    magic_id_ = equipment->m_MagicMstId;
    // Leaving out empty slots closes the gaps: ids 5, 0, 7 give {5, 7}, so an index into cardID()
    // is not a slot number.
    for (int id :
         {equipment->m_BattleItemMstId1, equipment->m_BattleItemMstId2, equipment->m_BattleItemMstId3})
      if (id != 0) card_id_.push_back(id);
  } else {
    world().log().Error("BattlePlayerController on '" + object().Path() +
                        "': no equipment set; the controls find no master rows");
  }
  // The ids must be stored by now, because the sword control looks up its master row through
  // swordID() inside this call.
  if (BattleMagicSwordController* c = sword_controller.Get()) c->Initialize(*this);
  if (BattleMagicArrowController* c = arrow_controller.Get()) c->Initialize(*this);
  if (BattleMagicShieldController* c = shield_controller.Get()) c->Initialize(*this);
  if (BattleMagicMagicController* c = magic_controller.Get()) c->Initialize(*this);
  if (BattleCardControllerParent* c = card_controller.Get()) c->Initialize(*this);
}

int BattlePlayerController::GetItemCoolTimeFrame(const MstBattleItem& item) const {
  // Truncation drops a started step: 0.99 seconds are 59.4 steps and give 59.
  return engine::TruncToInt(item.cool_time * 60.0f);
}

int BattlePlayerController::GetMagicCoolTimeFrame() const {
  // The cool time comes from the MstTsukaimaMagic row, not from MstBasicMagic, where the shield's
  // recovery is looked up.
  const MstTsukaimaMagic* magic = ControlMasters::TsukaimaMagic(world(), magic_id_);
  if (magic == nullptr) {
    world().log().Error("BattlePlayerController: magic " + std::to_string(magic_id_) +
                        " has no MstTsukaimaMagic row; no cool time");
    return 0;
  }
  const int cut =
      PlayerSummonerManager::GetMagicCoolTimeCutParam(world(), summoner_data_.levelMagicCoolTimeCut);
  // A cut of 50 gives r = 0.5. Without a familiar the buffed ratio is r itself, so the cut counts
  // twice: a cool_time of 10 becomes 600 x 0.5 x 0.5 = 150 steps.
  const float r = static_cast<float>(100 - cut) * 0.01f;
  const BattleTsukaimaObject* t = TsukaimaObject();
  const float buffed = t ? t->GetMagicCoolTimeRatio(r) : r;
  const float frames = magic->cool_time * 60.0f * r * buffed;
  return engine::TruncToInt(frames);
}

int BattlePlayerController::GetShieldRecoveryFrame() const {
  const MstBasicMagic* shield = ControlMasters::BasicMagic(world(), shield_id_);
  if (shield == nullptr) {
    world().log().Error("BattlePlayerController: shield " + std::to_string(shield_id_) +
                        " has no MstBasicMagic row; no recovery time");
    return 0;
  }
  const int cut =
      PlayerSummonerManager::GetShieldCoolTimeCutParam(world(), summoner_data_.levelShieldCoolTimeCut);
  const float r = static_cast<float>(100 - cut) * 0.01f;
  const BattleTsukaimaObject* t = TsukaimaObject();
  const float buffed = t ? t->GetShieldCoolTimeRatio(r) : r;
  // The shield's recovery is based on charge_max, taken as seconds: 8 gives 480 steps, and with r
  // = 0.5 and no familiar 480 x 0.5 x 0.5 = 120 remain.
  const int base = shield->charge_max * 60;
  const float frames = static_cast<float>(base) * r * buffed;
  return engine::TruncToInt(frames);
}

// Experience is what the orb counter shows. The string copy is kept even when no text is placed,
// so OrbText() works without a HUD.
void BattlePlayerController::AddExp(int experience) {
  orb_count_ += experience;
  orb_text_ = std::to_string(orb_count_);
  ShowCount(orb_text, orb_count_);
}

void BattlePlayerController::AddJewel(int jewels) {
  jewel_count_ += jewels;
  jewel_text_ = std::to_string(jewel_count_);
  ShowCount(jewel_text, jewel_count_);
}

void BattlePlayerController::AddTreasure(int item_mst_id, int rank) {
  // Ranks start at 1 and the vectors at 0. With three ranks, 1 to 3 map to 0 to 2, while 0 and 4
  // return before anything is recorded, the item id included.
  const int index = rank - 1;
  if (index < 0 || index >= static_cast<int>(drop_item_count_.size())) return;
  const auto i = static_cast<std::size_t>(index);
  // Ids are kept in pick-up order across all ranks, with repeats.
  drop_item_ids_.push_back(item_mst_id);
  ++drop_item_count_[i];
  drop_item_texts_[i] = std::to_string(drop_item_count_[i]);
  // Counts can exist without texts when the ranks came from drop_item_rank_count, hence the
  // separate bound.
  if (i < drop_item.size()) ShowCount(drop_item[i], drop_item_count_[i]);
  EmitDropItemParticle(i);
}

// The scene's particle system of the rank emits one particle; the burst is
// counted whether or not the rank has a system placed.
void BattlePlayerController::EmitDropItemParticle(std::size_t index) {
  ++drop_item_particle_bursts_;
  if (index < drop_item_particles.size())
    if (engine::ParticleSystem* p = drop_item_particles[index].Get()) p->Emit(1);
}

// Takes the 0-based index, unlike AddTreasure: boxes of rank 1 are read with 0.
int BattlePlayerController::DropItemCount(int index) const {
  if (index < 0 || index >= static_cast<int>(drop_item_count_.size())) return 0;
  return drop_item_count_[static_cast<std::size_t>(index)];
}

// Only the magic control is told. The sword needs no call, as it ends its slash through its own
// pause listener and its check for a controllable scene.
void BattlePlayerController::Pause() {
  paused_ = true;
  if (BattleMagicMagicController* m = magic_controller.Get()) m->Pause();
}

void BattlePlayerController::Resume() {
  paused_ = false;
  if (BattleMagicMagicController* m = magic_controller.Get()) m->Resume();
}

BattleMagicSwordController* BattlePlayerController::SwordController() const { return sword_controller.Get(); }
BattleMagicArrowController* BattlePlayerController::ArrowController() const { return arrow_controller.Get(); }
BattleMagicShieldController* BattlePlayerController::ShieldController() const {
  return shield_controller.Get();
}
BattleMagicMagicController* BattlePlayerController::MagicController() const { return magic_controller.Get(); }
BattleCardControllerParent* BattlePlayerController::CardController() const { return card_controller.Get(); }

BattleTsukaimaObject* BattlePlayerController::TsukaimaObject() const { return tsukaima_object_.Get(); }

// Replaces the familiar used by the cool-time methods from the next call on; the sword control
// keeps the one it took in Initialize.
void BattlePlayerController::SetTsukaimaObject(BattleTsukaimaObject* tsukaima) {
  tsukaima_object_.Reset(tsukaima);
}

void BattlePlayerController::Describe(engine::TypeBuilder<BattlePlayerController>& t) {
  t.Field("drop_item_rank_count", &BattlePlayerController::drop_item_rank_count)
      .Field("jewel_text", &BattlePlayerController::jewel_text)
      .Field("orb_text", &BattlePlayerController::orb_text)
      .Field("drop_item", &BattlePlayerController::drop_item)
      .Field("drop_item_particles", &BattlePlayerController::drop_item_particles)
      .Field("sword_controller", &BattlePlayerController::sword_controller)
      .Field("arrow_controller", &BattlePlayerController::arrow_controller)
      .Field("shield_controller", &BattlePlayerController::shield_controller)
      .Field("magic_controller", &BattlePlayerController::magic_controller)
      .Field("card_controller", &BattlePlayerController::card_controller);
}

}  // namespace game
