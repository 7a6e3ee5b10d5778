/*
 * Prepares one template per attack id, then hands out bullets made from them. PoolBullet sends the
 * requests, and each answer passes through Arrived, which registers a usable template and counts
 * it until the expected total is reached. Create first tries the queue that Recycle fills for the
 * same id and clones the template only when no live bullet waits there; both ways run Init before
 * the bullet is returned. An id with neither a waiting bullet nor a template yields null.
 */
#include "game/battle/bullets/BulletFactory.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

void BulletFactory::PoolBullet() { PoolBullet(MenuGameData::Instance(world()).IsTutorial); }

void BulletFactory::PoolBullet(bool is_tutorial) {
  is_pooled_ = false;
  arrived_ = 0;
  if (is_tutorial) {
    // The total is set before the first request, because an answer given inside the call would be
    // compared with it at once.
    pool_max_ = static_cast<int>(kTutorialBullets.size());
    for (int id : kTutorialBullets) RequestTemplate(id, true);
  } else {
    const auto& rows = BattleMasterLookup::Attacks(world());
    pool_max_ = static_cast<int>(rows.size());
    for (const MstAttack& row : rows) RequestTemplate(row.mst_id, false);
  }
  // With no rows there is no answer to wait for, so Arrived would never set the flag.
  if (pool_max_ == 0) is_pooled_ = true;
}

// At template level, since every bullet is cloned from its template:
// built-in resources for the tutorial, otherwise the bundles' places.
void BulletFactory::RequestTemplate(int attack_id, bool built_in) {
  const std::string name = PrefabName::Bullet(attack_id);
  // The callback holds a Ref instead of a bare this, so an answer that outlives the factory is
  // ignored.
  engine::Ref<BulletFactory> self(this);
  PrefabFactory::LoadTemplate(world(), name, PrefabFactory::PrefabType::Bullet, built_in,
                              [self, attack_id, name](engine::TemplateRef tmpl) {
                                if (BulletFactory* factory = self.Get())
                                  factory->Arrived(attack_id, name, tmpl);
                              });
}

void BulletFactory::Arrived(int attack_id, const std::string& name, const engine::TemplateRef& tmpl) {
  if (tmpl == nullptr)
    world().log().Error("Bullet生成失敗 :" + name);
  else
    AddTemplate(attack_id, tmpl);
  ++arrived_;
  if (arrived_ >= pool_max_) is_pooled_ = true;
}

bool BulletFactory::AddTemplate(int attack_id, const engine::TemplateRef& tmpl) {
  if (tmpl == nullptr) return false;
  // A trial instance shows whether the template carries a BulletObject; a good one is kept, and
  // SetDisactivePoolBullet is what hides it.
  engine::SceneObject* instance = world().Instantiate(*tmpl, &object());
  BulletObject* bullet = instance != nullptr ? instance->GetComponent<BulletObject>() : nullptr;
  if (bullet == nullptr) {
    world().log().Error("Bullet生成失敗 :" + PrefabName::Bullet(attack_id));
    if (instance != nullptr) world().Destroy(instance);
    return false;
  }
  bullet->mst_id = attack_id;
  // The first template of an id is the one clones come from.
  pooled_.emplace(attack_id, Pooled{tmpl, engine::Ref<engine::SceneObject>(instance)});
  return true;
}

void BulletFactory::SetDisactivePoolBullet() {
  for (auto& [id, pooled] : pooled_)
    if (engine::SceneObject* o = pooled.instance.Get()) o->SetActive(false);
}

BulletObject* BulletFactory::Create(int attack_id, float x, float y, float high, BattleCharObject* author,
                                    BattleObject* parent, std::int64_t forced_id) {
  if (auto it = recycle_.find(attack_id); it != recycle_.end()) {
    Waiting& waiting = it->second;
    while (waiting.head < waiting.bullets.size()) {
      BulletObject* bullet = waiting.bullets[waiting.head].Get();
      waiting.bullets[waiting.head].Reset();
      // The entry is taken and the queue tidied before Init runs, so a Create or Recycle for this
      // id from within it would find the queue consistent.
      if (++waiting.head == waiting.bullets.size()) {
        waiting.bullets.clear();
        waiting.head = 0;
      }
      if (bullet == nullptr) continue;  // destroyed with its scene
      // Init precedes activation, so code run on enabling sees the new flight's values and not
      // those of the last one.
      bullet->Init(x, y, high, attack_id, author, parent, forced_id);
      bullet->object().SetActive(true);
      return bullet;
    }
  }
  auto it = pooled_.find(attack_id);
  if (it == pooled_.end()) return nullptr;
  engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
  engine::SceneObject* clone = world().Instantiate(*it->second.tmpl, under);
  if (clone == nullptr) return nullptr;
  clone->SetActive(true);
  BulletObject* bullet = clone->GetComponent<BulletObject>();
  if (bullet == nullptr) return nullptr;
  // Clones come from the template, not from the checked instance, so the id set in AddTemplate is
  // not on them; Recycle needs it to choose the queue.
  bullet->mst_id = attack_id;
  bullet->Init(x, y, high, attack_id, author, parent, forced_id);
  return bullet;
}

void BulletFactory::Recycle(BulletObject* bullet) {
  if (bullet == nullptr) return;
  Waiting& waiting = recycle_[bullet->mst_id];
  // With 10 entries and head at 5, the five taken ones are erased and the other five move to the
  // front; with head at 4 nothing moves. An erase therefore never shifts more entries than were
  // taken.
  if (waiting.head > 0 && waiting.head * 2 >= waiting.bullets.size()) {
    waiting.bullets.erase(waiting.bullets.begin(),
                          waiting.bullets.begin() + static_cast<std::ptrdiff_t>(waiting.head));
    waiting.head = 0;
  }
  // Clearing a vector keeps its capacity, so this reservation is made once per id.
  if (waiting.bullets.capacity() == 0) waiting.bullets.reserve(8);
  waiting.bullets.emplace_back(bullet);
}

std::size_t BulletFactory::RecycleCount() const {
  std::size_t n = 0;
  // Ten entries with head at 4 count as six, including any whose bullet has since been destroyed.
  for (const auto& [id, waiting] : recycle_) n += waiting.bullets.size() - waiting.head;
  return n;
}

std::span<const engine::Ref<BulletObject>> BulletFactory::RecycleObjects(int attack_id) const {
  auto it = recycle_.find(attack_id);
  if (it == recycle_.end()) return {};
  // The span looks into the queue's own storage, so use it before the next Create or Recycle of
  // this id.
  return std::span<const engine::Ref<BulletObject>>(it->second.bullets).subspan(it->second.head);
}

void BulletFactory::Describe(engine::TypeBuilder<BulletFactory>& t) { t.Field("root", &BulletFactory::root); }

}  // namespace game
