#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class SkillCutinObject;

// Loads the cut-ins of the familiars' magic while the battle loads and makes them when a magic
// plays. A template that fails to load or lacks its component is logged and
// counted as arrived, so the pool becomes ready without it. The World's
// service while it lives.
class SkillCutinFactory : public engine::Component {
 public:
  static SkillCutinFactory* Instance(engine::World& world);

  // Designer field: parent of the shown pieces.
  engine::Ref<engine::SceneObject> root;

  void PoolSkillCutin();
  bool IsPooled() const { return is_pooled_; }
  // Hides every pooled template.
  void SetDisactivePoolSkillCutin();
  // The pooled template of this familiar id, or null.
  SkillCutinObject* GetPooled(int mst_id) const;
  int PoolMax() const { return pool_max_; }
  const std::vector<engine::Ref<SkillCutinObject>>& PooledList() const { return pooled_list_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Request(int mst_id, bool built_in);
  void Arrived(int mst_id, engine::SceneObject* object);
  void CountArrival();

  bool is_pooled_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;
  std::vector<engine::Ref<SkillCutinObject>> pooled_list_;
};

}  // namespace game
