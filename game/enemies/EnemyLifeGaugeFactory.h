#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"

namespace game {

class BossLifeGauge;
class EnemyLifeGaugeBase;
class EnemyObject;
class ZakoLifeGauge;

// Makes and pools the enemies' HP gauges: a small gauge for an ordinary
// enemy, a wide one for a boss. A gauge that has shrunk away after its
// enemy's death waits, hidden, in RecycleObjects for the next enemy of its
// kind. The battle scene's service while its object lives; it also keeps
// the count of boss gauges on screen, which places the next boss gauge.
//
// The two templates are objects of the scene, hidden when the factory
// wakes; a gauge is made from the template its object was instantiated
// from or, for a scene object that remembers none, from the resource
// template zako_life_path / boss_life_path (the engine clones templates,
// not live objects).
class EnemyLifeGaugeFactory : public engine::WorldService<EnemyLifeGaugeFactory> {
 public:
  static void Describe(engine::TypeBuilder<EnemyLifeGaugeFactory>& t);
  static constexpr float kDefaultBossGaugeY = -240.0f;
  static constexpr float kBossGaugeHeight = 40.0f;

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;            // parent of new gauges (this object when empty)
  engine::Ref<ZakoLifeGauge> zako_life_source;      // template object of the small gauge
  engine::Ref<BossLifeGauge> boss_life_source;      // template object of the boss gauge
  std::string zako_life_path;                       // resource template of the small gauge
  std::string boss_life_path;                       // resource template of the boss gauge
  float default_boss_gauge_y = kDefaultBossGaugeY;  // y of the first boss gauge, battle units
  float boss_gauge_height = kBossGaugeHeight;       // rise from one boss gauge to the next

  // ---- State ----
  int boss_gauge_count = 0;  // boss gauges on screen; 0 when the factory wakes

  // Registers the service, hides both template objects, takes their templates.
  void Awake() override;

  // The enemy's gauge, shown and initialised: the first recycled gauge of
  // that kind, else a new one of the kind's template under root. Null,
  // logged, when the kind has no template or its copy lacks the gauge.
  EnemyLifeGaugeBase* Create(EnemyObject* enemy, bool is_boss);

  // ---- Called by the gauges ----
  // A gauge whose death shrink has ended joins the recycle list (once).
  void Recycle(EnemyLifeGaugeBase* gauge);

  const std::vector<engine::Ref<EnemyLifeGaugeBase>>& RecycleObjects() const { return recycle_objects_; }

 private:
  engine::TemplateRef TemplateOf(const engine::SceneObject* look_object, const std::string& path,
                                 const char* kind);

  engine::TemplateRef zako_template_;
  engine::TemplateRef boss_template_;
  std::vector<engine::Ref<EnemyLifeGaugeBase>> recycle_objects_;
};

}  // namespace game
