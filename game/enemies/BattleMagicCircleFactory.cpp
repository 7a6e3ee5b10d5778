#include "game/enemies/BattleMagicCircleFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Template.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleMagicCircle.h"

namespace game {

void BattleMagicCircleFactory::Awake() {
  WorldService::Awake();
  // Both templates are hidden: a template left shown would stand on the
  // field as a portal that never opens or closes.
  if (BattleMagicCircle* t = normal.Get()) t->object().SetActive(false);
  if (BattleMagicCircle* t = none.Get()) t->object().SetActive(false);
  normal_template_ = TemplateOf(normal, normal_source, "Normal");
  none_template_ = TemplateOf(none, none_source, "None");
}

engine::TemplateRef BattleMagicCircleFactory::TemplateOf(const engine::Ref<BattleMagicCircle>& look_object,
                                                         const std::string& source, const char* look) {
  if (const BattleMagicCircle* t = look_object.Get(); t != nullptr && t->object().Origin() != nullptr)
    return t->object().Origin();
  if (source.empty()) return nullptr;
  engine::TemplateRef tmpl = world().resources().LoadTemplate(source);
  if (tmpl == nullptr)
    world().log().Error("BattleMagicCircleFactory: object '" + object().Path() + "': " + look +
                        " portal template '" + source + "' not found");
  return tmpl;
}

BattleMagicCircle* BattleMagicCircleFactory::Create(float x, float y, CircleType type,
                                                    const MstBattleEnemyTable& row, int delay) {
  BattleMagicCircle* circle = nullptr;
  const auto reuse = std::find_if(recycle_objects_.begin(), recycle_objects_.end(),
                                  [type](const engine::Ref<BattleMagicCircle>& r) {
                                    const BattleMagicCircle* c = r.Get();
                                    return c != nullptr && c->circle_type == type;
                                  });
  if (reuse != recycle_objects_.end()) {
    circle = reuse->Get();
    recycle_objects_.erase(reuse);
  } else {
    const engine::TemplateRef& tmpl = type == CircleType::None ? none_template_ : normal_template_;
    if (tmpl == nullptr) {
      world().log().Error("BattleMagicCircleFactory: no template for the portal look " +
                          std::to_string(static_cast<int>(type)) + "; row " + std::to_string(row.mst_id) +
                          " opens no portal");
      return nullptr;
    }
    engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
    engine::SceneObject* clone = world().InstantiateTemplate(tmpl, under);
    circle = clone != nullptr ? clone->GetComponent<BattleMagicCircle>() : nullptr;
    if (circle == nullptr) {
      world().log().Error("BattleMagicCircleFactory: portal template '" + tmpl->path +
                          "' has no BattleMagicCircle; row " + std::to_string(row.mst_id) +
                          " opens no portal");
      if (clone != nullptr) world().Destroy(clone);
      return nullptr;
    }
  }
  circle->Init(x, y, type, row, delay);
  active_list_.emplace_back(circle);
  // A portal opened during a fixed step counts that step as its first,
  // whether it was recycled (and may already have had its turn in this
  // step's pass) or cloned just now (and waits for its start until the
  // step is over).
  if (world().time().in_fixed_step) circle->FixedUpdate();
  return circle;
}

void BattleMagicCircleFactory::ForceClear() {
  for (const auto& r : active_list_)
    if (BattleMagicCircle* c = r.Get()) c->SetForceEnd();
}

bool BattleMagicCircleFactory::HasActive() const {
  return std::any_of(active_list_.begin(), active_list_.end(),
                     [](const engine::Ref<BattleMagicCircle>& r) { return r.Get() != nullptr; });
}

void BattleMagicCircleFactory::Recycle(BattleMagicCircle* circle) {
  if (circle == nullptr) return;
  std::erase_if(active_list_, [circle](const engine::Ref<BattleMagicCircle>& r) {
    return r.Get() == circle || r.Get() == nullptr;
  });
  if (std::none_of(recycle_objects_.begin(), recycle_objects_.end(),
                   [circle](const engine::Ref<BattleMagicCircle>& r) { return r.Get() == circle; }))
    recycle_objects_.emplace_back(circle);
}

void BattleMagicCircleFactory::ReportShortInterval(const MstBattleEnemyTable& row) {
  if (std::find(reported_rows_.begin(), reported_rows_.end(), row.mst_id) != reported_rows_.end()) return;
  reported_rows_.push_back(row.mst_id);
  world().log().Warning("BattleMagicCircle: row " + std::to_string(row.mst_id) + ": " +
                        std::to_string(row.create_length) + " enemies at an interval of " +
                        std::to_string(row.interval) + " s, under one fixed step; they come one step apart");
}

void BattleMagicCircleFactory::ReportMissingTemplate(int enemy_id) {
  if (std::find(reported_enemies_.begin(), reported_enemies_.end(), enemy_id) != reported_enemies_.end())
    return;
  reported_enemies_.push_back(enemy_id);
  world().log().Error("BattleMagicCircle: enemy " + std::to_string(enemy_id) +
                      " has no pooled template; its portals create nothing and close after their count");
}

void BattleMagicCircleFactory::Describe(engine::TypeBuilder<BattleMagicCircleFactory>& t) {
  using T = BattleMagicCircleFactory;
  t.Field("root", &T::root)
      .Field("normal", &T::normal)
      .Field("none", &T::none)
      .Field("normal_source", &T::normal_source)
      .Field("none_source", &T::none_source);
}

}  // namespace game
