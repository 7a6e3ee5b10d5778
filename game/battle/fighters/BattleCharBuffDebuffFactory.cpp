/*
 * Turns a buff group id into running buff objects on a fighter. Create looks the group up in an
 * index built from the master table, and CreateCore supplies an object for each row, preferring
 * one that has been handed back. Objects return through Recycle when a buff ends and wait in the
 * order they came. The index and the running buffs hold pointers into the table's rows, not
 * copies.
 */
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/MstBattleRecords.h"

namespace game {

void BattleCharBuffDebuffFactory::Awake() {
  // The override replaces the base's Awake, so the base has to be called explicitly.
  WorldService::Awake();
  // Sixteen is only the starting capacity; the list grows beyond it when needed.
  recycle_objects_.reserve(16);
}

const std::vector<const MstBuffDebuff*>& BattleCharBuffDebuffFactory::GroupRows(int group_id) {
  const auto& rows = BattleMasterLookup::BuffDebuffs(world());
  // A reloaded table brings a new row set: the index is rebuilt from it.
  if (indexed_rows_ != rows.data() || indexed_count_ != rows.size()) {
    groups_.clear();
    for (const MstBuffDebuff& row : rows) groups_[row.group_id].push_back(&row);
    indexed_rows_ = rows.data();
    indexed_count_ = rows.size();
  }
  // Using find instead of the subscript keeps an unknown group id from adding an empty entry to
  // the index.
  auto it = groups_.find(group_id);
  if (it != groups_.end()) return it->second;
  return empty_;
}

std::vector<BattleCharBuffDebuff*> BattleCharBuffDebuffFactory::Create(int group_id,
                                                                       BattleCharObject* fighter) {
  std::vector<BattleCharBuffDebuff*> started;
  for (const MstBuffDebuff* row : GroupRows(group_id)) {
    if (BattleCharBuffDebuff* buf = CreateCore(row, fighter)) started.push_back(buf);
    // The sound depends on the row's type alone; a row of another type starts silently.
    if (row->type == BuffType::Debuff)
      BattleObject::PlayBattleSE(world(), BattleCharObject::kSoundDebuff);
    else if (row->type == BuffType::Buff)
      BattleObject::PlayBattleSE(world(), BattleCharObject::kSoundBuff);
  }
  return started;
}

BattleCharBuffDebuff* BattleCharBuffDebuffFactory::CreateCore(const MstBuffDebuff* row,
                                                              BattleCharObject* fighter) {
  while (!recycle_objects_.empty()) {
    BattleCharBuffDebuff* buf = recycle_objects_.front().Get();
    // The entry leaves the list before it is checked, so dead references are dropped and the loop
    // moves on to the next oldest.
    recycle_objects_.erase(recycle_objects_.begin());
    if (buf == nullptr) continue;  // destroyed with its scene
    // Init comes before activation so that the object already has its new row, fighter and zero
    // count when it becomes active again.
    buf->Init(row, fighter);
    buf->object().SetActive(true);
    return buf;
  }
  engine::SceneObject* parent = root.Get() != nullptr ? root.Get() : &object();
  engine::SceneObject* o = world().CreateObject("BattleCharBuffDebuff", parent);
  auto* buf = o->AddComponent<BattleCharBuffDebuff>();
  buf->Init(row, fighter);
  return buf;
}

// Only a reference is stored, so End can go on using the object after this call. Duplicates are
// not filtered out.
void BattleCharBuffDebuffFactory::Recycle(BattleCharBuffDebuff* buf) { recycle_objects_.emplace_back(buf); }

void BattleCharBuffDebuffFactory::Describe(engine::TypeBuilder<BattleCharBuffDebuffFactory>& t) {
  t.Field("root", &BattleCharBuffDebuffFactory::root);
}

}  // namespace game
