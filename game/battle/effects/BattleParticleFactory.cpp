/*
 * Fills a pool of particle effects by name and then serves hits from it. PoolParticle gathers the
 * names still to load, Request asks PrefabFactory for each, and Arrived either keeps the object in
 * pooled_list_ and by_name_ or drops it. Success, failure and a request refused at once all pass
 * through CountArrival, which raises is_pooled_ when the expected number is reached. Create and
 * CreateHitEffect look names up in by_name_ and emit the shared object, so an effect must have
 * arrived before they can show it.
 */
#include "game/battle/effects/BattleParticleFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/PrefabFactory.h"

namespace game {

std::string_view BattleParticleFactory::GetTypeEffectName(ElementType type) {
  switch (type) {
    case ElementType::Sword:
      return "Particle_DamageEff_Sword";
    case ElementType::Arrow:
      return "Particle_DamageEff_Arrow";
    case ElementType::Fire:
      return "Particle_DamageEff_Fire";
    case ElementType::Water:
      return "Particle_DamageEff_Water";
    case ElementType::Thunder:
      return "Particle_DamageEff_Thunder";
    case ElementType::Ground:
      return "Particle_DamageEff_Ground";
    case ElementType::Plant:
      return "Particle_DamageEff_Plant";
    case ElementType::Ice:
      return "Particle_DamageEff_Ice";
    case ElementType::None:
      break;
  }
  // None breaks out of the switch and a value outside the enum matches no case, so both end here.
  return "Particle_DamageEff_Normal";
}

std::string_view BattleParticleFactory::EntryName(std::string_view entry) {
  // The folder part is cut first, so a dot in a folder name cannot be taken for the extension:
  // "a.b/Fire" gives "Fire".
  if (const auto slash = entry.find_last_of('/'); slash != std::string_view::npos)
    entry.remove_prefix(slash + 1);
  // Only the last extension goes ("Fire.big.prefab" gives "Fire.big"), and a dot in first place is
  // kept, so ".prefab" stays whole instead of becoming empty.
  if (const auto dot = entry.find_last_of('.'); dot != std::string_view::npos && dot > 0)
    entry = entry.substr(0, dot);
  return entry;
}

void BattleParticleFactory::PoolParticle() { PoolParticle(MenuGameData::Instance(world()).IsTutorial); }

void BattleParticleFactory::PoolParticle(bool is_tutorial) {
  std::vector<std::string> names;
  auto add = [&](std::string_view entry) {
    const std::string name(EntryName(entry));
    if (by_name_.contains(name)) return;  // pooled by an earlier fill
    if (name.empty()) {
      world().log().Error("BattleParticleFactory '" + object().Path() + "': 'particle_prefabs' entry '" +
                          std::string(entry) + "' names no effect; left out");
      return;
    }
    // Names are compared after EntryName, so entries from different folders with the same file
    // name count as duplicates too.
    for (const std::string& n : names)
      if (n == name) {
        world().log().Warning("BattleParticleFactory '" + object().Path() + "': '" + name +
                              "' is listed twice; it is loaded once");
        return;
      }
    names.push_back(name);
  };
  if (is_tutorial)
    for (std::string_view n : kTutorialParticles) add(n);
  else
    for (const std::string& entry : particle_prefabs) add(entry);

  is_pooled_ = false;
  arrived_ = 0;
  // Set before the first Request, because a refused request counts its arrival at once and
  // compares it with this number.
  pool_max_ = static_cast<int>(names.size());
  // With nothing to request, no arrival will come to raise the flag.
  if (pool_max_ == 0) is_pooled_ = true;
  for (const std::string& name : names) Request(name, is_tutorial);
}

void BattleParticleFactory::Request(const std::string& name, bool built_in) {
  // The object may arrive after the factory is gone; the callback then destroys it, since no pool
  // is left to hold it.
  engine::Ref<BattleParticleFactory> self(this);
  auto arrived = [self, name](engine::SceneObject* o) {
    if (BattleParticleFactory* factory = self.Get())
      factory->Arrived(name, o);
    else if (o != nullptr)
      o->world().Destroy(o);
  };
  const auto kind = PrefabFactory::PrefabType::BattleParticle;
  const engine::RoutineId handle = built_in
                                       ? PrefabFactory::CreateFromResource(world(), name, kind, arrived)
                                       : PrefabFactory::CreateFromAssetBundle(world(), name, kind, arrived);
  // A handle of 0 is taken as a request that will not call back, so its arrival is counted here.
  if (handle == 0) {
    world().log().Error(std::string(kFailureLog) + name);
    CountArrival();
  }
}

void BattleParticleFactory::Arrived(const std::string& name, engine::SceneObject* o) {
  BattleParticleObject* effect = o != nullptr ? o->GetComponent<BattleParticleObject>() : nullptr;
  if (effect == nullptr) {
    world().log().Error(std::string(kFailureLog) + name);
    if (o != nullptr) world().Destroy(o);
  } else if (by_name_.contains(name)) {
    world().Destroy(o);  // pooled by an earlier fill
  } else {
    effect->prefabName = name;
    o->SetParent(&object());
    pooled_list_.emplace_back(effect);
    by_name_.emplace(name, engine::Ref<BattleParticleObject>(effect));
  }
  CountArrival();
}

void BattleParticleFactory::CountArrival() {
  if (++arrived_ >= pool_max_) is_pooled_ = true;
}

void BattleParticleFactory::SetDisactivePoolBullet() {
  for (const auto& p : pooled_list_)
    if (BattleParticleObject* effect = p.Get()) effect->object().SetActive(false);
}

BattleParticleObject* BattleParticleFactory::Find(std::string_view name) const {
  // The result is also null when the name is known but its object has since been destroyed, as the
  // reference then resolves to nothing.
  const auto it = by_name_.find(name);
  return it != by_name_.end() ? it->second.Get() : nullptr;
}

BattleParticleObject* BattleParticleFactory::Create(std::string_view name, float x, float y, float high) {
  BattleParticleObject* effect = Find(name);
  if (effect != nullptr) effect->Emit(x, y, high);
  return effect;
}

BattleParticleObject* BattleParticleFactory::CreateHitEffect(const BulletObject& bullet,
                                                             const BattleObject& target) {
  const MstAttack* row = bullet.MstBullet();
  if (row == nullptr) return nullptr;
  const engine::Vec3 at = row->effectOnSelf ? bullet.GetPosition() : target.GetPosition();
  return Create(GetTypeEffectName(row->type), at.x, at.y, 0);
}

void BattleParticleFactory::Describe(engine::TypeBuilder<BattleParticleFactory>& t) {
  t.Field("particle_prefabs", &BattleParticleFactory::particle_prefabs);
}

}  // namespace game
