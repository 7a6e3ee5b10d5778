#include "game/enemies/EnemyLifeGaugeFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Template.h"
#include "game/enemies/BossLifeGauge.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/ZakoLifeGauge.h"

namespace game {

void EnemyLifeGaugeFactory::Awake() {
  WorldService::Awake();
  boss_gauge_count = 0;
  // A template left shown would stand on the field as a gauge of no enemy.
  engine::SceneObject* zako = zako_life_source ? &zako_life_source.Get()->object() : nullptr;
  engine::SceneObject* boss = boss_life_source ? &boss_life_source.Get()->object() : nullptr;
  if (zako != nullptr) zako->SetActive(false);
  if (boss != nullptr) boss->SetActive(false);
  zako_template_ = TemplateOf(zako, zako_life_path, "small");
  boss_template_ = TemplateOf(boss, boss_life_path, "boss");
}

engine::TemplateRef EnemyLifeGaugeFactory::TemplateOf(const engine::SceneObject* look_object,
                                                      const std::string& path, const char* kind) {
  if (look_object != nullptr && look_object->Origin() != nullptr) return look_object->Origin();
  if (path.empty()) {
    world().log().Error("EnemyLifeGaugeFactory: object '" + object().Path() + "': no " + kind +
                        " gauge template; those enemies get no gauge");
    return nullptr;
  }
  engine::TemplateRef tmpl = world().resources().LoadTemplate(path);
  if (tmpl == nullptr)
    world().log().Error("EnemyLifeGaugeFactory: object '" + object().Path() + "': " + kind +
                        " gauge template '" + path + "' not found");
  return tmpl;
}

EnemyLifeGaugeBase* EnemyLifeGaugeFactory::Create(EnemyObject* enemy, bool is_boss) {
  EnemyLifeGaugeBase* gauge = nullptr;
  const auto reuse = std::find_if(recycle_objects_.begin(), recycle_objects_.end(),
                                  [is_boss](const engine::Ref<EnemyLifeGaugeBase>& r) {
                                    const EnemyLifeGaugeBase* g = r.Get();
                                    return g != nullptr && g->is_boss == is_boss;
                                  });
  if (reuse != recycle_objects_.end()) {
    gauge = reuse->Get();
    recycle_objects_.erase(reuse);
  } else {
    const engine::TemplateRef& tmpl = is_boss ? boss_template_ : zako_template_;
    if (tmpl == nullptr) return nullptr;
    engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
    engine::SceneObject* clone = world().InstantiateTemplate(tmpl, under);
    gauge = clone != nullptr ? clone->GetComponent<EnemyLifeGaugeBase>() : nullptr;
    if (gauge == nullptr) {
      world().log().Error("EnemyLifeGaugeFactory: gauge template '" + tmpl->path +
                          "' has no gauge component; the enemy gets no gauge");
      if (clone != nullptr) world().Destroy(clone);
      return nullptr;
    }
    // The recycle list is matched by the flag: a template that says
    // otherwise would be reused for the other kind of enemy.
    if (gauge->is_boss != is_boss) {
      world().log().Warning("EnemyLifeGaugeFactory: gauge template '" + tmpl->path + "' has is_boss " +
                            (gauge->is_boss ? "true" : "false") + " but serves the other kind; set to match");
      gauge->is_boss = is_boss;
    }
  }
  gauge->object().SetActive(true);
  gauge->Init(enemy);
  return gauge;
}

void EnemyLifeGaugeFactory::Recycle(EnemyLifeGaugeBase* gauge) {
  if (gauge == nullptr) return;
  std::erase_if(recycle_objects_,
                [](const engine::Ref<EnemyLifeGaugeBase>& r) { return r.Get() == nullptr; });
  if (std::none_of(recycle_objects_.begin(), recycle_objects_.end(),
                   [gauge](const engine::Ref<EnemyLifeGaugeBase>& r) { return r.Get() == gauge; }))
    recycle_objects_.emplace_back(gauge);
}

void EnemyLifeGaugeFactory::Describe(engine::TypeBuilder<EnemyLifeGaugeFactory>& t) {
  using T = EnemyLifeGaugeFactory;
  t.Field("root", &T::root)
      .Field("zako_life_source", &T::zako_life_source)
      .Field("boss_life_source", &T::boss_life_source)
      .Field("zako_life_path", &T::zako_life_path)
      .Field("boss_life_path", &T::boss_life_path)
      .Field("default_boss_gauge_y", &T::default_boss_gauge_y)
      .Field("boss_gauge_height", &T::boss_gauge_height);
}

}  // namespace game
