/*
 * Loads shadow templates by type and clones them on demand. PoolShadow requests them, Arrived
 * counts each answer, and AddTemplate makes one copy under the factory's object and files the
 * template in by_type_. Create clones from by_type_ for any owner, while CreateBulletShadow also
 * records the clone in bullet_shadows_, which lets EndBulletShadow find and end it later. A shadow
 * made by calling Create directly has no such record, so ending it is up to the caller.
 */
#include "game/battle/effects/BattleShadowFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Template.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

void BattleShadowFactory::PoolShadow() { PoolShadow(MenuGameData::Instance(world()).IsTutorial); }

void BattleShadowFactory::PoolShadow(bool is_tutorial) {
  is_pooled_ = false;
  is_tutorial_ = is_tutorial;
  arrived_ = 0;
  pool_max_ = is_tutorial ? 1 : std::max(0, shadow_type_length);
  // The table only grows, so templates of an earlier fill keep their slots.
  if (static_cast<int>(by_type_.size()) < pool_max_) by_type_.resize(static_cast<std::size_t>(pool_max_));
  if (pool_max_ == 0) is_pooled_ = true;
  if (is_tutorial)
    RequestTemplate(kTutorialShadowType, true);
  else
    for (int type = 0; type < pool_max_; ++type) RequestTemplate(type, false);
}

// At template level, since every shadow is cloned from its template:
// built-in resources for the tutorial, otherwise the bundles' places.
void BattleShadowFactory::RequestTemplate(int type, bool built_in) {
  const std::string name = PrefabName::BattleShadow(type);
  engine::Ref<BattleShadowFactory> self(this);
  PrefabFactory::LoadTemplate(world(), name, PrefabFactory::PrefabType::BattleShadow, built_in,
                              [self, type, name](engine::TemplateRef tmpl) {
                                if (BattleShadowFactory* factory = self.Get())
                                  factory->Arrived(type, name, tmpl);
                              });
}

void BattleShadowFactory::Arrived(int type, const std::string& name, const engine::TemplateRef& tmpl) {
  if (tmpl == nullptr)
    world().log().Error(std::string(kFailureLog) + name);
  else
    AddTemplate(type, tmpl);
  // A failed load counts too, but a direct call of AddTemplate does not.
  if (++arrived_ >= pool_max_) is_pooled_ = true;
}

bool BattleShadowFactory::AddTemplate(int type, const engine::TemplateRef& tmpl) {
  if (tmpl == nullptr || type < 0) return false;
  // This one copy proves that the template carries the component and serves GetPooled; Create
  // clones from tmpl, not from this copy.
  engine::SceneObject* instance = world().Instantiate(*tmpl, &object());
  BattleShadow* shadow = instance != nullptr ? instance->GetComponent<BattleShadow>() : nullptr;
  if (shadow == nullptr) {
    world().log().Error(std::string(kFailureLog) + PrefabName::BattleShadow(type) + " ('" + tmpl->path +
                        "' has no BattleShadow)");
    if (instance != nullptr) world().Destroy(instance);
    return false;
  }
  shadow->id = type;
  // Type 5 on a table of 4 resizes it to 6 and leaves slot 4 empty; an empty slot has a null
  // template, for which Create returns null.
  if (static_cast<int>(by_type_.size()) <= type) by_type_.resize(static_cast<std::size_t>(type) + 1);
  if (by_type_[static_cast<std::size_t>(type)].tmpl == nullptr)
    by_type_[static_cast<std::size_t>(type)] = Pooled{tmpl, engine::Ref<BattleShadow>(shadow)};
  // Listed even when the type's slot was already taken, so that SetDisactivePoolShadow hides this
  // copy as well.
  pooled_list_.emplace_back(shadow);
  return true;
}

void BattleShadowFactory::SetDisactivePoolShadow() {
  for (const auto& p : pooled_list_)
    if (BattleShadow* shadow = p.Get()) shadow->object().SetActive(false);
}

BattleShadow* BattleShadowFactory::GetPooled(int type) const {
  if (type < 0 || type >= static_cast<int>(by_type_.size())) return nullptr;
  return by_type_[static_cast<std::size_t>(type)].shadow.Get();
}

BattleShadow* BattleShadowFactory::Create(BattleObject* owner, int type) {
  // The table may hold other types, from an earlier fill or from AddTemplate, and the range check
  // below would let them through.
  if (is_tutorial_ && type != kTutorialShadowType) return nullptr;
  if (type < 0 || type >= static_cast<int>(by_type_.size())) return nullptr;
  const engine::TemplateRef& tmpl = by_type_[static_cast<std::size_t>(type)].tmpl;
  if (tmpl == nullptr) return nullptr;
  engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
  engine::SceneObject* clone = world().Instantiate(*tmpl, under);
  if (clone == nullptr) return nullptr;
  // Shown explicitly, so the result does not depend on the active state the clone starts with.
  clone->SetActive(true);
  BattleShadow* shadow = clone->GetComponent<BattleShadow>();
  if (shadow == nullptr) {
    world().Destroy(clone);
    return nullptr;
  }
  shadow->id = type;
  shadow->SetBattleObj(owner);
  shadow->Follow();  // in place from its first frame
  return shadow;
}

BattleShadow* BattleShadowFactory::CreateBulletShadow(BulletObject& bullet) {
  // The map is keyed by the bullet's address and a bullet object has several lives, so the entry
  // of an earlier life must go first, even when the new row wants no shadow.
  EndBulletShadow(bullet);
  const MstAttack* row = bullet.MstBullet();
  if (row == nullptr || row->shadowtype < 0) return nullptr;
  BattleShadow* shadow = Create(&bullet, row->shadowtype);
  if (shadow != nullptr) bullet_shadows_.insert_or_assign(&bullet, engine::Ref<BattleShadow>(shadow));
  return shadow;
}

void BattleShadowFactory::EndBulletShadow(const BulletObject& bullet) {
  const auto it = bullet_shadows_.find(&bullet);
  if (it == bullet_shadows_.end()) return;
  if (BattleShadow* shadow = it->second.Get()) shadow->End();
  // The entry goes even when its shadow was already destroyed and the reference gives null.
  bullet_shadows_.erase(it);
}

BattleShadow* BattleShadowFactory::BulletShadowOf(const BulletObject& bullet) const {
  const auto it = bullet_shadows_.find(&bullet);
  return it != bullet_shadows_.end() ? it->second.Get() : nullptr;
}

void BattleShadowFactory::Describe(engine::TypeBuilder<BattleShadowFactory>& t) {
  t.Field("root", &BattleShadowFactory::root)
      .Field("shadow_type_length", &BattleShadowFactory::shadow_type_length);
}

}  // namespace game
