#include "game/battle/bullets/BulletManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void BulletManager::Awake() {
  WorldService::Awake();
  bullet_list_.reserve(512);
  requests_.reserve(64);
  familiars_.reserve(4);
  enemies_.reserve(64);
  circles_.reserve(128);
  enemy_shapes_.reserve(64);
}

void BulletManager::FixedUpdate() {
  HitPass();
  ServeRequests();
}

void BulletManager::CreateForBullet(int mst_id, float x, float y, float high, BattleCharObject* author,
                                    BattleObject* parent, std::int64_t forced_id,
                                    OnFinishCreateBullet on_finish) {
  BulletCreateRequest req;
  req.mst_id = mst_id;
  req.x = x;
  req.y = y;
  req.high = high;
  req.author.Reset(author);
  req.parent.Reset(parent);
  req.forceUniqueID = forced_id;
  req.onFinish = std::move(on_finish);
  requests_.push_back(std::move(req));
}

void BulletManager::AddBullet(BulletObject* bullet) {
  if (bullet != nullptr) bullet_list_.emplace_back(bullet);
}

void BulletManager::RemoveBullet(BulletObject* bullet) {
  auto it = std::find_if(bullet_list_.begin(), bullet_list_.end(),
                         [bullet](const engine::Ref<BulletObject>& r) { return r.Get() == bullet; });
  if (it == bullet_list_.end()) return;
  if (in_pass_) {
    // The pass walks the list by index: leave a hole, compact afterwards.
    it->Reset();
    has_holes_ = true;
  } else {
    bullet_list_.erase(it);
  }
}

void BulletManager::HitPass() {
  familiars_.clear();
  enemies_.clear();
  if (familiar_source) {
    familiar_source(familiars_);
  } else if (BattleTsukaimaManager* tsukaima = BattleTsukaimaManager::Instance(world())) {
    for (const auto& ref : tsukaima->TsukaimaList()) familiars_.push_back(ref.Get());
  }
  if (enemy_source) {
    enemy_source(enemies_);
  } else if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) {
    for (const auto& ref : registry->EnemyList()) enemies_.push_back(ref.Get());
  }
  shapes_dirty_ = true;
  in_pass_ = true;
  // By index, over the bullets live when the pass began: anything a hit
  // causes to appear joins the list behind them.
  const std::size_t count = bullet_list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    BulletObject* bullet = bullet_list_[i].Get();
    if (bullet == nullptr || bullet->state != BulletObject::BulletObjectState::CONTROLABLE) continue;
    const MstAttack* row = bullet->MstBullet();
    if (row == nullptr || bullet->FrameCnt() > row->activeFrame || row->radius == 0.0f) continue;
    if (row->targetTsukaima) FamiliarPass(*bullet, *row);
    if (row->targetEnemy) EnemyPass(*bullet, *row);
  }
  in_pass_ = false;
  if (has_holes_) {
    std::erase_if(bullet_list_, [](const engine::Ref<BulletObject>& r) { return r.Get() == nullptr; });
    has_holes_ = false;
  }
}

bool BulletManager::PassesFilters(const BulletObject& bullet, const MstAttack& row,
                                  const BattleCharObject* author, const BattleCharObject& target) const {
  if (!target.IsDamagable(row)) return false;
  if (target.IsAlreadyHit(bullet.uniqueID)) return false;
  if (&target == author && !row.targetSelf) return false;
  if (row.targetMstId > 0 && row.targetMstId != target.GetMstId()) return false;
  if (row.targetType != ElementType::None && row.targetType != target.type1 && row.targetType != target.type2)
    return false;
  if (row.targetSpecies != SpeciesType::None && row.targetSpecies != target.species1 &&
      row.targetSpecies != target.species2)
    return false;
  return true;
}

void BulletManager::FamiliarPass(BulletObject& bullet, const MstAttack& row) {
  const BattleCharObject* author = bullet.Author();
  for (BattleCharObject* familiar : familiars_) {
    if (familiar == nullptr || !PassesFilters(bullet, row, author, *familiar)) continue;
    const engine::Vec3 p = familiar->GetPosition();
    const float r = familiar->collision_radius.empty() ? 0.0f : familiar->collision_radius.front();
    if (!bullet.IsHit(p.x, p.y, r)) continue;
    if (ApplyEffect(bullet, row, *familiar, true)) shapes_dirty_ = true;
    AfterHit(bullet, row);
  }
}

void BulletManager::RebuildShapes() {
  circles_.clear();
  enemy_shapes_.clear();
  for (BattleCharObject* enemy : enemies_) {
    EnemyShape shape{enemy, static_cast<std::uint32_t>(circles_.size()), 0};
    if (enemy != nullptr) {
      const engine::Vec3 base = enemy->GetDamagePosition();
      const std::size_t n = std::min(enemy->collision_objects.size(), enemy->collision_radius.size());
      for (std::size_t c = 0; c < n; ++c) {
        const engine::SceneObject* marker = enemy->collision_objects[c].Get();
        const engine::Vec3 offset = marker != nullptr ? marker->LocalPosition() : engine::Vec3{};
        circles_.push_back({base.x + offset.x, base.y + offset.y, enemy->collision_radius[c]});
      }
      shape.count = static_cast<std::uint32_t>(circles_.size()) - shape.first;
    }
    enemy_shapes_.push_back(shape);
  }
  shapes_dirty_ = false;
}

void BulletManager::EnemyPass(BulletObject& bullet, const MstAttack& row) {
  const BattleCharObject* author = bullet.Author();
  for (std::size_t k = 0; k < enemies_.size(); ++k) {
    if (shapes_dirty_) RebuildShapes();
    const EnemyShape shape = enemy_shapes_[k];
    if (shape.enemy == nullptr) continue;
    // The circle test first: it and the target filters are both plain
    // questions, and most pairs miss. One hit per enemy and pass: the first
    // circle that touches.
    bool touched = false;
    for (std::uint32_t c = shape.first; c < shape.first + shape.count && !touched; ++c)
      touched = bullet.IsHit(circles_[c].x, circles_[c].y, circles_[c].r);
    if (!touched || !PassesFilters(bullet, row, author, *shape.enemy)) continue;
    if (ApplyEffect(bullet, row, *shape.enemy, false)) shapes_dirty_ = true;
    AfterHit(bullet, row);
  }
}

void BulletManager::AfterHit(BulletObject& bullet, const MstAttack& row) {
  bullet.Pierce();
  // Only marked: the rest of the pass still tests it against the others.
  if (bullet.pierceCount >= row.pierce) bullet.Dispose();
}

bool BulletManager::ApplyEffect(BulletObject& bullet, const MstAttack& row, BattleCharObject& target,
                                bool familiar) {
  switch (row.attacktype) {
    case AttackType::Attack:
      target.Damage(&bullet);
      return true;
    case AttackType::RecoverHP:
      target.RecoverHP(&bullet);
      return true;
    case AttackType::RecoverSP:
      target.RecoverSP(&bullet);
      return true;
    case AttackType::RecoverArrow:
      if (!familiar) return false;
      target.RecoverArrow(&bullet);
      return true;
    case AttackType::RecoverMagic:
      if (!familiar) return false;
      target.RecoverMagic(&bullet);
      return true;
    case AttackType::RecoverBadStatus:
      target.RecoverBadStatus(&bullet);
      return true;
    case AttackType::RecoverALL:
      target.RecoverALL(&bullet);
      return true;
    case AttackType::BuffOnly:
    case AttackType::DebuffOnly:
      target.SetBuff(row.buf_group_id);
      return true;
    default:
      return false;  // None, StatusOnly and Shield do nothing on contact
  }
}

void BulletManager::ServeRequests() {
  BulletFactory* factory = BulletFactory::Instance(world());
  // By index: a callback may queue more, which this same loop serves.
  for (served_ = 0; served_ < requests_.size();) {
    BulletCreateRequest req = std::move(requests_[served_]);
    ++served_;
    BulletObject* bullet = factory != nullptr
                               ? factory->Create(req.mst_id, req.x, req.y, req.high, req.author.Get(),
                                                 req.parent.Get(), req.forceUniqueID)
                               : nullptr;
    if (req.onFinish) req.onFinish(bullet);
  }
  requests_.clear();
  served_ = 0;
}

}  // namespace game
