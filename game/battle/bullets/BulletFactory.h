#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"

namespace engine {
class World;
}

namespace game {

class BattleCharObject;
class BattleObject;
class BulletObject;

// Loads one bullet template per attack row when the battle loads and keeps
// ended bullets for reuse: creation reuses the oldest waiting bullet of the
// same attack id before cloning the template. The battle scene's service
// while its object lives.
class BulletFactory : public engine::WorldService<BulletFactory> {
 public:
  static void Describe(engine::TypeBuilder<BulletFactory>& t);
  // The bullets of the tutorial battle, loaded from the built-in resources.
  static constexpr std::array<int, 7> kTutorialBullets = {1000, 2000, 3000, 23001, 111010, 111020, 200100};

  // Starts loading the templates: in the tutorial battle the seven built-in
  // ones, otherwise one per attack row in table order. A template that
  // arrives without a BulletObject, or not at all, is logged and counted as
  // arrived, so IsPooled never waits for ever.
  void PoolBullet();
  void PoolBullet(bool is_tutorial);
  bool IsPooled() const { return is_pooled_; }
  // Hides every pooled template.
  void SetDisactivePoolBullet();

  // A started bullet of that attack id, or null when it has no template.
  // Creates at once: callers that may run inside the hit pass queue through
  // BulletManager::CreateForBullet instead.
  BulletObject* Create(int attack_id, float x, float y, float high, BattleCharObject* author,
                       BattleObject* parent, std::int64_t forced_id);
  // Takes an ended bullet back (called by the bullet's return).
  void Recycle(BulletObject* bullet);

  // Adds the template of an attack id now, as if it had arrived (tools, tests).
  // Returns false when it carries no BulletObject (logged, left out).
  bool AddTemplate(int attack_id, const engine::TemplateRef& tmpl);

  int PoolMax() const { return pool_max_; }
  std::size_t PooledCount() const { return pooled_.size(); }
  // Ended bullets waiting, all ids / of one id (oldest first).
  std::size_t RecycleCount() const;
  std::span<const engine::Ref<BulletObject>> RecycleObjects(int attack_id) const;

  // Designer: the node under which clones are placed (this object when empty).
  engine::Ref<engine::SceneObject> root;

 private:
  void RequestTemplate(int attack_id, bool built_in);
  void Arrived(int attack_id, const std::string& name, const engine::TemplateRef& tmpl);

  struct Pooled {
    engine::TemplateRef tmpl;
    engine::Ref<engine::SceneObject> instance;  // the checked template, kept hidden under this node
  };
  bool is_pooled_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;
  std::unordered_map<int, Pooled> pooled_;
  // Ended bullets of one attack id, oldest first from head: taking one moves
  // head on instead of shifting the rest; the taken entries are dropped once
  // the queue empties or they are half of it.
  struct Waiting {
    std::vector<engine::Ref<BulletObject>> bullets;
    std::size_t head = 0;
  };
  std::unordered_map<int, Waiting> recycle_;
};

}  // namespace game
