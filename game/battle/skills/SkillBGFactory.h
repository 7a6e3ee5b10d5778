#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/skills/SkillPool.h"
#include "game/frame/PrefabName.h"

namespace game {

class SkillBGObject;

// Loads the backdrops of the cut-in magic while the battle loads and makes them when a magic
// plays. A template that fails to load or lacks its component is logged and
// counted as arrived, so the pool becomes ready without it. The World's
// service while it lives.
class SkillBGFactory : public engine::WorldService<SkillBGFactory> {
 public:
  static void Describe(engine::TypeBuilder<SkillBGFactory>& t);
  // Designer field: parent of the shown pieces.
  engine::Ref<engine::SceneObject> root;

  void PoolSkillBG();
  bool IsPooled() const { return pool_.IsPooled(); }
  // Hides every pooled template.
  void SetDisactivePoolSkillBG();
  // The pooled template of this magic id, or null.
  SkillBGObject* GetPooled(int mst_id) const;
  // The backdrop of this magic: the first finished one of the id taken back
  // from the recycle list and shown where it was, else a new clone of the
  // pooled template under root; null when the magic has none pooled or the
  // clone fails.
  SkillBGObject* Create(int magic_mst_id);
  // A finished backdrop waits here until its magic plays again.
  void AddRecycle(SkillBGObject* backdrop);
  const std::vector<engine::Ref<SkillBGObject>>& RecycleObjects() const { return recycle_objects_; }
  int PoolMax() const { return pool_.PoolMax(); }
  const std::vector<engine::Ref<SkillBGObject>>& PooledList() const { return pool_.PooledList(); }

 private:
  SkillPool<SkillBGObject> pool_{PrefabFactory::PrefabType::SkillBG, &PrefabName::SkillBG,
                                 "SkillBG生成失敗 :"};
  std::vector<engine::Ref<SkillBGObject>> recycle_objects_;
};

}  // namespace game
