#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"

namespace game {

class BattleEnemyName;
class EnemyObject;

// Makes and pools the name labels of ordinary enemies. A row that brings
// several equal enemies onto one tile shows one label while it runs: no
// label is made for an enemy whose point, id and total level equal those of
// a running label. The battle scene's service while its object lives.
//
// The template is an object of the scene, hidden when the factory wakes; a
// label is made from the template that object was instantiated from or,
// for a scene object that remembers none, from the resource template
// source_path.
class BattleEnemyNameFactory : public engine::WorldService<BattleEnemyNameFactory> {
 public:
  static void Describe(engine::TypeBuilder<BattleEnemyNameFactory>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;  // parent of new labels (this object when empty)
  engine::Ref<BattleEnemyName> source;    // template object of a label
  std::string source_path;                // resource template of a label

  // Registers the service, hides the template object, takes its template.
  void Awake() override;

  // The enemy's label, or null when a running label is the same (or no
  // template, logged once when the factory wakes): the first recycled
  // label, else a new one under root, initialised and added to ActiveList.
  BattleEnemyName* Create(EnemyObject* enemy);

  // ---- Called by the labels ----
  // A label that has ended: out of ActiveList, into RecycleObjects (once).
  void Recycle(BattleEnemyName* label);

  const std::vector<engine::Ref<BattleEnemyName>>& ActiveList() const { return active_list_; }
  const std::vector<engine::Ref<BattleEnemyName>>& RecycleObjects() const { return recycle_objects_; }

 private:
  engine::TemplateRef template_;
  std::vector<engine::Ref<BattleEnemyName>> recycle_objects_;
  std::vector<engine::Ref<BattleEnemyName>> active_list_;
};

}  // namespace game
