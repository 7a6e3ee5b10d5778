#include "game/data/TsukaimaManager.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/ParamGetter.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerTelemetryManager.h"

namespace game {

namespace {

SaveData& SaveOf(engine::World& world) { return world.State<GlobalData>().SaveData; }
const MasterTables& Tables(engine::World& world) { return world.State<MasterTables>(); }

const MstTsukaima* RowOf(engine::World& world, const UserTsukaima* tsukaima) {
  return tsukaima != nullptr ? Tables(world).Get<MstTsukaima>(tsukaima->mst_id) : nullptr;
}

}  // namespace

const MstTsukaima* TsukaimaManager::GetData(engine::World& world, int id) {
  return Tables(world).Get<MstTsukaima>(id);
}

bool TsukaimaManager::IsHaveTsukaima(engine::World& world, int id) {
  return GetUserTsukaima(world, id) != nullptr;
}

UserTsukaima* TsukaimaManager::GetUserTsukaima(engine::World& world, int id) {
  for (UserTsukaima& owned : ListOrEmpty(SaveOf(world).tsukaimaData.userTsukaimas))
    if (owned.mst_id == id) return &owned;
  return nullptr;
}

int TsukaimaManager::GetMaxHP(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0;
  return ParamGetter::Get(world, Tables(world).Get<MstTsukaimaHP>(row->hprank), tsukaima->level_vital);
}

int TsukaimaManager::GetMaxSP(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0;
  return ParamGetter::Get(world, Tables(world).Get<MstTsukaimaSHP>(row->gprank), tsukaima->level_defense);
}

int TsukaimaManager::GetMaxPAtk(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0;
  return ParamGetter::Get(world, Tables(world).Get<MstAtkTable>(row->patkrank), tsukaima->level_attack);
}

int TsukaimaManager::GetMaxMAtk(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0;
  return ParamGetter::Get(world, Tables(world).Get<MstAtkTable>(row->matkrank), tsukaima->level_attack);
}

float TsukaimaManager::GetMaxPDef(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0.0f;
  return ParamGetter::Get(world, Tables(world).Get<MstDefTable>(row->pdefrank), tsukaima->level_defense);
}

float TsukaimaManager::GetMaxMDef(engine::World& world, const UserTsukaima* tsukaima) {
  const MstTsukaima* row = RowOf(world, tsukaima);
  if (row == nullptr) return 0.0f;
  return ParamGetter::Get(world, Tables(world).Get<MstDefTable>(row->mdefrank), tsukaima->level_defense);
}

int TsukaimaManager::GetMaterialItem(engine::World& world, int tsukaima_id, LvupMaterialType type) {
  const MstTsukaima* row = GetData(world, tsukaima_id);
  if (row == nullptr) return 0;
  switch (type) {
    case LvupMaterialType::Normal:
      return row->material_normal1;
    case LvupMaterialType::SelfType:
      return row->material_type1;
    case LvupMaterialType::Normal2:
      return row->material_normal2;
    case LvupMaterialType::SelfType2:
      return row->material_type2;
    default:
      return 0;
  }
}

bool TsukaimaManager::CollectPayments(engine::World& world, const MstTsukaima& tsukaima, int level_start,
                                      int level_end, std::vector<Payment>& out) {
  const MasterTables& tables = Tables(world);
  for (int level = level_start; level < level_end; ++level) {
    const MstLvupExp* exp_row = tables.Get<MstLvupExp>(tsukaima.exprank);
    if (exp_row == nullptr) {
      world.log().Error("TsukaimaManager.LevelUp: familiar " + std::to_string(tsukaima.mst_id) +
                        ": exprank " + std::to_string(tsukaima.exprank) + " has no MstLvupExp row");
      return false;
    }
    const int orbs = ParamGetter::Get(world, exp_row, level);
    const MstLvupMaterial* material_row = tables.Get<MstLvupMaterial>(level);
    if (material_row == nullptr) {
      world.log().Error("TsukaimaManager.LevelUp: level " + std::to_string(level) +
                        " has no MstLvupMaterial row");
      return false;
    }
    if (material_row->id != 0 && material_row->amount >= 1) {
      const int material = GetMaterialItem(world, tsukaima.mst_id, material_row->material);
      if (material == 0) {
        world.log().Error("TsukaimaManager.LevelUp: familiar " + std::to_string(tsukaima.mst_id) +
                          " has no material " + std::to_string(static_cast<int>(material_row->material)) +
                          " for level " + std::to_string(level));
        return false;
      }
      out.push_back({material, material_row->amount});
    }
    out.push_back({PlayerItemManager::kExpOrbId, orbs});
  }
  return true;
}

bool TsukaimaManager::CanPay(engine::World& world, const std::vector<Payment>& payments) {
  // What each item would hold after the payments before it; an item without
  // an inventory entry stays without one (SubItem of it succeeds only for 0).
  struct Held {
    int item_id;
    bool has_entry;
    int amount;
  };
  std::vector<Held> held;
  const ItemData& items = SaveOf(world).itemData;
  for (const Payment& p : payments) {
    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.item_id == p.item_id; });
    if (it == held.end()) {
      const ItemCoreData* entry = items.SearchItem(p.item_id);
      held.push_back({p.item_id, entry != nullptr, entry != nullptr ? entry->amount : 0});
      it = held.end() - 1;
    }
    if (!it->has_entry) {
      if (p.amount != 0) return false;
      continue;
    }
    if (it->amount < p.amount) return false;
    it->amount -= p.amount;
  }
  return true;
}

void TsukaimaManager::Pay(engine::World& world, const std::vector<Payment>& payments) {
  for (const Payment& p : payments) {
    const int result = PlayerItemManager::SubItem(world, p.item_id, p.amount);
    if (result != 0)  // CanPay checked the same sequence, so this is a broken invariant
      world.log().Error("TsukaimaManager.LevelUp: payment of item " + std::to_string(p.item_id) +
                        " failed after its check: " + std::to_string(result));
  }
}

bool TsukaimaManager::LevelUpCore(engine::World& world, const MstTsukaima& tsukaima, int level_start,
                                  int level_end) {
  std::vector<Payment> payments;
  if (!CollectPayments(world, tsukaima, level_start, level_end, payments)) return false;
  if (!CanPay(world, payments)) return false;
  Pay(world, payments);
  return true;
}

bool TsukaimaManager::LevelUp(engine::World& world, int tsukaima_id, int level_vital, int level_attack,
                              int level_defense) {
  UserTsukaima* owned = GetUserTsukaima(world, tsukaima_id);
  const MstTsukaima* row = GetData(world, tsukaima_id);
  if (owned == nullptr || row == nullptr) return false;
  std::vector<Payment> payments;
  if (!CollectPayments(world, *row, owned->level_vital, level_vital, payments) ||
      !CollectPayments(world, *row, owned->level_attack, level_attack, payments) ||
      !CollectPayments(world, *row, owned->level_defense, level_defense, payments))
    return false;
  if (!CanPay(world, payments)) return false;
  Pay(world, payments);
  owned->level_vital = level_vital;
  owned->level_attack = level_attack;
  owned->level_defense = level_defense;
  owned->level = level_vital + level_attack + level_defense;
  PlayerTelemetryManager::SendTsukaimaLvUp(world, tsukaima_id);
  return true;
}

int TsukaimaManager::GetHighestTotalLv(engine::World& world) {
  int highest = 0;
  for (const UserTsukaima& owned : ListOrEmpty(SaveOf(world).tsukaimaData.userTsukaimas))
    highest = std::max(highest, owned.level);
  return highest;
}

int TsukaimaManager::GetTsukaimaItemTsukaimaID(engine::World& world, int item_id) {
  for (const MstTsukaima& row : Tables(world).Instance<MstTsukaima>().DataList())
    if (row.original_item_id == item_id) return row.mst_id;
  return 0;
}

void TsukaimaManager::GetTsukaimaFromItem(engine::World& world, int item_id) {
  const int tsukaima_id = GetTsukaimaItemTsukaimaID(world, item_id);
  if (tsukaima_id == 0) return;
  SaveOf(world).tsukaimaData.AddTsukaima(world, tsukaima_id);
  PlayerTelemetryManager::SendGetTsukaima(world, tsukaima_id);
  PlayerTelemetryManager::SendTsukaimaLvUp(world, tsukaima_id);
}

std::vector<const MstBuffDebuff*> TsukaimaManager::CreateBuffDebuffList(engine::World& world,
                                                                        const PlayerEquipment* equipment) {
  std::vector<const MstBuffDebuff*> list;
  if (equipment == nullptr) return list;
  const MasterTables& tables = Tables(world);
  for (int item_id :
       {equipment->m_BattleItemMstId1, equipment->m_BattleItemMstId2, equipment->m_BattleItemMstId3}) {
    if (item_id == 0) continue;
    const MstBattleItem* battle_item =
        tables.Get<MstBattleItem>(PlayerItemManager::ConvertItemToBattleItem(world, item_id));
    if (battle_item == nullptr || battle_item->buff_id == 0) continue;
    if (const MstBuffDebuff* buff = tables.Get<MstBuffDebuff>(battle_item->buff_id)) list.push_back(buff);
  }
  return list;
}

float TsukaimaManager::GetBufValue(float base_value, BuffParamType type,
                                   const std::vector<const MstBuffDebuff*>& list) {
  float v = base_value;
  for (const MstBuffDebuff* row : list)
    if (row->calcType == BuffCalcType::Add && row->paramType == type) v += row->efficient;
  v = std::max(v, 0.0f);
  for (const MstBuffDebuff* row : list)
    if (row->calcType == BuffCalcType::Multiply && row->paramType == type) v *= row->efficient;
  return v;
}

int TsukaimaManager::GetPhAttack(int patk, const std::vector<const MstBuffDebuff*>& list) {
  return engine::TruncToInt(GetBufValue(static_cast<float>(patk), BuffParamType::PhAttackValue, list));
}

int TsukaimaManager::GetMgAttack(int matk, const std::vector<const MstBuffDebuff*>& list) {
  return engine::TruncToInt(GetBufValue(static_cast<float>(matk), BuffParamType::MgAttackValue, list));
}

int TsukaimaManager::GetPredictedDamage(engine::World& world, int tsukaima_id, const MstAttack* attack,
                                        const PlayerEquipment* equipment) {
  if (attack == nullptr) return 0;
  float level_factor = 1.0f;
  int p_atk = 0;
  int m_atk = 0;
  if (const UserTsukaima* owned = GetUserTsukaima(world, tsukaima_id)) {
    level_factor = 1.0f + 0.025f * static_cast<float>(owned->level_attack);
    const auto buffs = CreateBuffDebuffList(world, equipment);
    p_atk = engine::TruncToInt(
        GetBufValue(static_cast<float>(GetMaxPAtk(world, owned)), BuffParamType::PhAttackValue, buffs));
    m_atk = engine::TruncToInt(
        GetBufValue(static_cast<float>(GetMaxMAtk(world, owned)), BuffParamType::MgAttackValue, buffs));
  }
  float a = static_cast<float>(attack->phatk) * (attack->ignorephatk ? 1.0f : level_factor);
  if (!attack->ignorephdef) a = std::max(0.0f, a);
  float b = static_cast<float>(attack->mgatk) * (attack->ignoremgatk ? 1.0f : level_factor);
  if (!attack->ignoremgdef) b = std::max(0.0f, b);
  const float p = attack->ignorephatk ? a : static_cast<float>(p_atk) * a * 0.025f;
  const float m = attack->ignoremgatk ? b : static_cast<float>(m_atk) * b * 0.025f;
  return std::max(engine::TruncToInt(std::max(p, 0.0f) + std::max(m, 0.0f)), attack->lowest);
}

}  // namespace game
