#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"

namespace game {

class BattleMagicCircle;
struct MstBattleEnemyTable;

// Opens the spawn portals of the battle and keeps them: the open and closing
// ones in ActiveList, the closed ones in RecycleObjects for reuse by a later
// portal of the same look. The battle scene's service while its object
// lives.
//
// The two looks are template objects of the scene (normal, none), hidden
// when the factory wakes so that they never stand on the field themselves.
// A portal is made from the template its look's object was instantiated
// from; for a scene object that remembers none, from the resource template
// normal_source / none_source (the engine clones templates, not live
// objects).
class BattleMagicCircleFactory : public engine::WorldService<BattleMagicCircleFactory> {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicCircleFactory>& t);
  // The two looks of a portal; None is the look of the ExtraBoss1 rows.
  enum class CircleType : int { Normal = 0, None = 1 };

  // Registers the service, hides both template objects and takes the
  // template of each look.
  void Awake() override;

  // Opens a portal at (x, y) in battle units (tile × 50) for the row, its
  // first enemy delay fixed steps away: the first recycled portal of that
  // look (shown again), or a new one of the look's template under root.
  // Null, logged, when the look has no template or its copy lacks a
  // BattleMagicCircle.
  BattleMagicCircle* Create(float x, float y, CircleType type, const MstBattleEnemyTable& row, int delay);
  // Every open portal closes at its next counted step; the enemies still due
  // through it never come.
  void ForceClear();

  // Open and closing portals, in opening order.
  const std::vector<engine::Ref<BattleMagicCircle>>& ActiveList() const { return active_list_; }
  // Closed, hidden portals waiting for reuse.
  const std::vector<engine::Ref<BattleMagicCircle>>& RecycleObjects() const { return recycle_objects_; }
  // Some portal is open or closing (a portal destroyed with its scene is not).
  bool HasActive() const;

  // ---- Called by the portals ----
  // A portal whose close has ended: out of ActiveList, into RecycleObjects.
  void Recycle(BattleMagicCircle* circle);
  // Logs, once per row key, that the row asks for several enemies at an
  // interval shorter than one fixed step (they come one step apart).
  void ReportShortInterval(const MstBattleEnemyTable& row);
  // Logs, once per enemy id, that a portal of that enemy has no pooled
  // template to create from.
  void ReportMissingTemplate(int enemy_id);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;  // parent of new portals (this object when empty)
  engine::Ref<BattleMagicCircle> normal;  // template of the Normal look
  engine::Ref<BattleMagicCircle> none;    // template of the None look
  // Resource paths of the two looks' templates, used when the template
  // object remembers no template of its own.
  std::string normal_source;
  std::string none_source;

 private:
  engine::TemplateRef TemplateOf(const engine::Ref<BattleMagicCircle>& look_object, const std::string& source,
                                 const char* look);

  engine::TemplateRef normal_template_;
  engine::TemplateRef none_template_;
  std::vector<engine::Ref<BattleMagicCircle>> recycle_objects_;
  std::vector<engine::Ref<BattleMagicCircle>> active_list_;
  std::vector<int> reported_rows_;     // row keys whose short interval was logged
  std::vector<int> reported_enemies_;  // enemy ids whose missing template was logged
};

}  // namespace game
