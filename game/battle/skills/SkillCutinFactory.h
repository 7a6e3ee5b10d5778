#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/skills/SkillPool.h"
#include "game/frame/PrefabName.h"

namespace game {

class SkillCutinObject;

// Loads the cut-ins of the familiars' magic while the battle loads and makes them when a magic
// plays. A template that fails to load or lacks its component is logged and
// counted as arrived, so the pool becomes ready without it. The World's
// service while it lives.
class SkillCutinFactory : public engine::WorldService<SkillCutinFactory> {
 public:
  static void Describe(engine::TypeBuilder<SkillCutinFactory>& t);
  // Designer field: parent of the shown pieces.
  engine::Ref<engine::SceneObject> root;

  void PoolSkillCutin();
  bool IsPooled() const { return pool_.IsPooled(); }
  // Hides every pooled template.
  void SetDisactivePoolSkillCutin();
  // The pooled template of this familiar id, or null.
  SkillCutinObject* GetPooled(int mst_id) const;
  // A new clone of the familiar's pooled cut-in under root, shown and
  // started (Init) with the magic's name; null when the familiar has no
  // pooled cut-in or the clone fails. Cut-ins are not recycled: the caller
  // destroys each once it has finished.
  SkillCutinObject* Create(int tsukaima_mst_id, const std::string& magic_name);
  int PoolMax() const { return pool_.PoolMax(); }
  const std::vector<engine::Ref<SkillCutinObject>>& PooledList() const { return pool_.PooledList(); }

 private:
  SkillPool<SkillCutinObject> pool_{PrefabFactory::PrefabType::SkillCutin, &PrefabName::SkillCutin,
                                    "SkillCutin生成失敗 :"};
};

}  // namespace game
