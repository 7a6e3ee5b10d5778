#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"

namespace game {

class BattleObject;
class BattleShadow;
class BulletObject;

// Loads one shadow template per shadow type while the battle loads and gives
// every bullet, enemy and familiar that wants a shadow its own copy of its
// type's template, under root. A template that fails to load, or arrives
// without a BattleShadow, is logged and counted as arrived, so IsPooled never
// waits for ever. The battle scene's service while its object lives.
class BattleShadowFactory : public engine::WorldService<BattleShadowFactory> {
 public:
  static void Describe(engine::TypeBuilder<BattleShadowFactory>& t);
  // The only type of the tutorial battle, loaded from the built-in resources.
  static constexpr int kTutorialShadowType = 0;
  static constexpr std::string_view kFailureLog = "shadow生成失敗 :";

  // Starts loading the templates "BattleShadow" + type: in the tutorial
  // battle type 0 alone from the built-in resources, otherwise the types 0
  // to shadow_type_length - 1 through the bundles. Nothing to load (a
  // length of 0 or less) is pooled at once.
  void PoolShadow();
  void PoolShadow(bool is_tutorial);
  bool IsPooled() const { return is_pooled_; }
  // Templates expected by the last PoolShadow.
  int PoolMax() const { return pool_max_; }
  // Hides every template object.
  void SetDisactivePoolShadow();

  // A new shown copy of the type's template under root, following owner;
  // null for a type without a template, and in the tutorial battle for
  // every type but 0.
  BattleShadow* Create(BattleObject* owner, int type);
  // The shadow of a bullet's new life, kept for it until EndBulletShadow: the
  // shadow of an earlier life ends, then, when the bullet's attack row has a
  // shadowtype of 0 or more, a shadow of that type follows the bullet. Null
  // without a row, for a negative type or without that type's template.
  BattleShadow* CreateBulletShadow(BulletObject& bullet);
  // Ends the shadow kept for a bullet (its return to the factory); nothing
  // when it has none.
  void EndBulletShadow(const BulletObject& bullet);
  // The shadow kept for a bullet, or null.
  BattleShadow* BulletShadowOf(const BulletObject& bullet) const;

  // Adds the template of a type now, as if it had arrived (tools, tests).
  // Returns false when it carries no BattleShadow (logged, left out).
  bool AddTemplate(int type, const engine::TemplateRef& tmpl);
  // The pooled template object of a type, or null.
  BattleShadow* GetPooled(int type) const;
  // The pooled templates in their order of arrival.
  const std::vector<engine::Ref<BattleShadow>>& PooledList() const { return pooled_list_; }

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;  // parent of the shadows handed out (this object when empty)
  int shadow_type_length = 4;             // number of shadow types

 private:
  struct Pooled {
    engine::TemplateRef tmpl;
    engine::Ref<BattleShadow> shadow;
  };
  void RequestTemplate(int type, bool built_in);
  void Arrived(int type, const std::string& name, const engine::TemplateRef& tmpl);

  bool is_pooled_ = false;
  bool is_tutorial_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;
  std::vector<Pooled> by_type_;  // indexed by shadow type; the first template of a type wins
  std::vector<engine::Ref<BattleShadow>> pooled_list_;
  // The shadow of each bullet's current life, by bullet.
  std::unordered_map<const BulletObject*, engine::Ref<BattleShadow>> bullet_shadows_;
};

}  // namespace game
