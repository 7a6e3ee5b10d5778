#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace engine {
class SceneObject;
}

namespace game {

class BattleObject;
class BattleParticleObject;
class BulletObject;

// Loads each named particle effect of the battle once, while the battle
// loads, and afterwards only moves and emits it: one pooled object per name,
// never cloned. An effect that fails to load, or arrives without a
// BattleParticleObject, is logged and counted as arrived, so IsPooled never
// waits for ever; an effect that is not pooled is silently not shown. The
// battle scene's service while its object lives.
class BattleParticleFactory : public engine::WorldService<BattleParticleFactory> {
 public:
  static void Describe(engine::TypeBuilder<BattleParticleFactory>& t);
  // The effects of the tutorial battle, loaded from the built-in resources.
  static constexpr std::array<std::string_view, 5> kTutorialParticles = {
      "Particle_DamageEff_Arrow", "Particle_DamageEff_Normal", "Particle_DamageEff_Sword", "Particle_Shield",
      "Particle_Sword"};
  static constexpr std::string_view kFailureLog = "particle生成失敗 :";

  // The hit effect's name of an element; "Particle_DamageEff_Normal" for a
  // value outside the elements.
  static std::string_view GetTypeEffectName(ElementType type);
  // The effect name of a list entry: its file-name part without extension
  // ("Effects/Particle_Sword.prefab" gives "Particle_Sword").
  static std::string_view EntryName(std::string_view entry);

  // Starts loading the effects: in the tutorial battle kTutorialParticles
  // from the built-in resources, otherwise the names of particle_prefabs
  // through the bundles. An empty list is pooled at once; a name listed
  // twice is loaded once (logged); an effect pooled already stays and is not
  // loaded again.
  void PoolParticle();
  void PoolParticle(bool is_tutorial);
  bool IsPooled() const { return is_pooled_; }
  // Effects expected by the last PoolParticle.
  int PoolMax() const { return pool_max_; }
  // Hides the object of every pooled effect (the battle's loading does not).
  void SetDisactivePoolBullet();

  // Emits the pooled effect of that name at the ground point (x, y) and
  // height high (BattleParticleObject::Emit); nothing, and null, when no
  // pooled effect has that name. A second call in the same step moves the
  // same object before it emits again.
  BattleParticleObject* Create(std::string_view name, float x, float y, float high);
  // The hit effect of a bullet's element on a target: at the bullet when the
  // bullet's row has effectOnSelf, else at the target; at the x and y of that
  // object's GetPosition, on the ground. Nothing for a bullet without a row.
  BattleParticleObject* CreateHitEffect(const BulletObject& bullet, const BattleObject& target);

  // The pooled effect of that name, or null.
  BattleParticleObject* Find(std::string_view name) const;
  const std::vector<engine::Ref<BattleParticleObject>>& PooledList() const { return pooled_list_; }

  // Designer field: the effects loaded outside the tutorial (file names; the
  // part after the last "/" and before the extension is the effect's name).
  std::vector<std::string> particle_prefabs;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Request(const std::string& name, bool built_in);
  void Arrived(const std::string& name, engine::SceneObject* o);
  void CountArrival();

  bool is_pooled_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;
  std::vector<engine::Ref<BattleParticleObject>> pooled_list_;
  // The pooled effects by name, looked up by a view without a copy.
  std::unordered_map<std::string, engine::Ref<BattleParticleObject>, NameHash, std::equal_to<>> by_name_;
};

}  // namespace game
