#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class World;
}

namespace game {

struct MstBuffDebuff;
class BattleCharObject;
class BattleCharBuffDebuff;

// Makes and recycles the buff objects of the battle scene (the scene's
// service while its object lives). The buff object draws nothing, so the
// factory builds it itself: a plain object with a BattleCharBuffDebuff under
// root.
class BattleCharBuffDebuffFactory : public engine::WorldService<BattleCharBuffDebuffFactory> {
 public:
  static void Describe(engine::TypeBuilder<BattleCharBuffDebuffFactory>& t);
  void Awake() override;

  // Starts every row of the group on the fighter, in table order, playing
  // 1119 for a Buff row and 1120 for a Debuff row once per row. Returns the
  // started objects; empty (and silent) when the group has no row.
  std::vector<BattleCharBuffDebuff*> Create(int group_id, BattleCharObject* fighter);
  // One started buff object: the oldest recycled one, else a new one.
  BattleCharBuffDebuff* CreateCore(const MstBuffDebuff* row, BattleCharObject* fighter);
  // Takes an ended object back.
  void Recycle(BattleCharBuffDebuff* buf);

  // The rows of a group in table order (empty when none); the index follows
  // a reloaded table.
  const std::vector<const MstBuffDebuff*>& GroupRows(int group_id);

  const std::vector<engine::Ref<BattleCharBuffDebuff>>& RecycleObjects() const { return recycle_objects_; }

  // Designer: the node under which buff objects are placed (this object when empty).
  engine::Ref<engine::SceneObject> root;

 private:
  std::vector<engine::Ref<BattleCharBuffDebuff>> recycle_objects_;
  std::unordered_map<int, std::vector<const MstBuffDebuff*>> groups_;
  const void* indexed_rows_ = nullptr;  // the row set the group index was built from
  std::size_t indexed_count_ = 0;
  std::vector<const MstBuffDebuff*> empty_;
};

}  // namespace game
