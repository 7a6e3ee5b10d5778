#include "game/enemies/BattleEnemyNameFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Template.h"
#include "game/enemies/BattleEnemyName.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void BattleEnemyNameFactory::Awake() {
  WorldService::Awake();
  // A template left shown would stand on the field as a label of no enemy.
  const engine::SceneObject* look = source ? &source.Get()->object() : nullptr;
  if (look != nullptr) source.Get()->object().SetActive(false);
  if (look != nullptr && look->Origin() != nullptr) {
    template_ = look->Origin();
    return;
  }
  if (source_path.empty()) {
    world().log().Error("BattleEnemyNameFactory: object '" + object().Path() +
                        "': no label template; enemies show no name label");
    return;
  }
  template_ = world().resources().LoadTemplate(source_path);
  if (template_ == nullptr)
    world().log().Error("BattleEnemyNameFactory: object '" + object().Path() + "': label template '" +
                        source_path + "' not found");
}

BattleEnemyName* BattleEnemyNameFactory::Create(EnemyObject* enemy) {
  if (enemy == nullptr) return nullptr;
  std::erase_if(active_list_, [](const engine::Ref<BattleEnemyName>& r) { return r.Get() == nullptr; });
  for (const auto& r : active_list_)
    if (const BattleEnemyName* label = r.Get();
        label->state() == BattleEnemyName::State::Active && label->IsSame(*enemy))
      return nullptr;
  BattleEnemyName* label = nullptr;
  while (!recycle_objects_.empty() && label == nullptr) {
    label = recycle_objects_.front().Get();
    recycle_objects_.erase(recycle_objects_.begin());
  }
  if (label == nullptr) {
    if (template_ == nullptr) return nullptr;
    engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
    engine::SceneObject* clone = world().InstantiateTemplate(template_, under);
    label = clone != nullptr ? clone->GetComponent<BattleEnemyName>() : nullptr;
    if (label == nullptr) {
      world().log().Error("BattleEnemyNameFactory: label template '" + template_->path +
                          "' has no BattleEnemyName; the enemy shows no label");
      if (clone != nullptr) world().Destroy(clone);
      return nullptr;
    }
  }
  label->object().SetActive(true);
  active_list_.emplace_back(label);
  label->Init(*enemy);
  return label;
}

void BattleEnemyNameFactory::Recycle(BattleEnemyName* label) {
  if (label == nullptr) return;
  std::erase_if(active_list_, [label](const engine::Ref<BattleEnemyName>& r) {
    return r.Get() == label || r.Get() == nullptr;
  });
  if (std::none_of(recycle_objects_.begin(), recycle_objects_.end(),
                   [label](const engine::Ref<BattleEnemyName>& r) { return r.Get() == label; }))
    recycle_objects_.emplace_back(label);
}

void BattleEnemyNameFactory::Describe(engine::TypeBuilder<BattleEnemyNameFactory>& t) {
  using T = BattleEnemyNameFactory;
  t.Field("root", &T::root).Field("source", &T::source).Field("source_path", &T::source_path);
}

}  // namespace game
