#include "game/battle/bullets/BulletManager.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The first circle from `from` on that the shape touches, or circles' size.
// The kind is decided once, outside the loop over the circles, and the
// circles go in blocks of four with one branch per block: nearly every
// circle misses, and a branch per circle costs more than its test.
template <class Circle>
std::size_t FirstTouchInOrder(const BulletHitShape& shape, const std::vector<Circle>& circles,
                              std::size_t from) {
  const std::size_t n = circles.size();
  switch (shape.kind) {
    case BulletHitShape::Kind::Diamond: {
      const Circle* c = circles.data();
      const float x = shape.x, y = shape.y, reach = shape.reach;
      auto touches = [&](std::size_t i) {
        return BulletHitShape::DiamondTouches(x, y, reach, c[i].x, c[i].y, c[i].r);
      };
      for (; from + 4 <= n; from += 4) {
        const bool t0 = touches(from), t1 = touches(from + 1), t2 = touches(from + 2), t3 = touches(from + 3);
        if (t0 | t1 | t2 | t3) break;
      }
      for (; from < n; ++from)
        if (touches(from)) return from;
      return n;
    }
    case BulletHitShape::Kind::None:
      break;
  }
  return n;
}

// Below this many circles a side is tried in order: the look-up by x costs
// more than it saves.
constexpr std::size_t kFewCircles = 12;

}  // namespace

void BulletManager::SortByX(TargetSide& side) {
  side.by_x.clear();
  float max_radius = 0;
  for (std::size_t i = 0; i < side.circles.size(); ++i) {
    const TargetCircle& c = side.circles[i];
    // A circle whose x is not finite touches no shape of finite reach.
    if (std::isfinite(c.x)) side.by_x.push_back({c.x, c.y, c.r, static_cast<std::uint32_t>(i)});
    max_radius = std::fmax(max_radius, std::fabs(c.r));  // a NaN radius touches nothing
  }
  std::sort(side.by_x.begin(), side.by_x.end(),
            [](const TargetCircle& a, const TargetCircle& b) { return a.x < b.x; });
  side.max_radius = max_radius;
  side.by_x_ready = true;
}

// A circle the shape touches has |dx| + |dy| <= |reach + r|, so its |dx| is
// at most |reach| + the largest radius; the window is widened by more than
// the rounding of its bounds, and every circle in it gets the same test as in
// order. Of the touched ones the lowest index from `from` on is the answer.
std::size_t BulletManager::FirstTouch(const BulletHitShape& shape, TargetSide& side, std::size_t from) {
  const std::size_t n = side.circles.size();
  if (shape.kind != BulletHitShape::Kind::Diamond || from >= n) return n;
  if (n - from < kFewCircles) {
    pair_tests_ += n - from;
    return FirstTouchInOrder(shape, side.circles, from);
  }
  if (!side.by_x_ready) SortByX(side);
  const float window = std::fabs(shape.reach) + side.max_radius;
  if (!(std::isfinite(window) && std::isfinite(shape.x) && std::isfinite(shape.y))) {
    pair_tests_ += n - from;
    return FirstTouchInOrder(shape, side.circles, from);
  }
  const float margin = 1.0f + (std::fabs(shape.x) + window) * 1e-5f;
  const float low = shape.x - window - margin;
  const float high = shape.x + window + margin;
  const auto begin = std::lower_bound(side.by_x.begin(), side.by_x.end(), low,
                                      [](const TargetCircle& c, float x) { return c.x < x; });
  std::size_t best = n;
  auto it = begin;
  for (; it != side.by_x.end() && it->x <= high; ++it) {
    const std::size_t index = it->target;
    if (index < from || index >= best) continue;
    if (BulletHitShape::DiamondTouches(shape.x, shape.y, shape.reach, it->x, it->y, it->r)) best = index;
  }
  pair_tests_ += static_cast<std::size_t>(it - begin);
  return best;
}

void BulletManager::Awake() {
  WorldService::Awake();
  bullet_list_.reserve(512);
  requests_.reserve(64);
  familiars_.targets.reserve(4);
  familiars_.circles.reserve(4);
  familiars_.first.reserve(5);
  enemies_.targets.reserve(64);
  enemies_.circles.reserve(128);
  familiars_.by_x.reserve(4);
  enemies_.by_x.reserve(128);
  enemies_.first.reserve(65);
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
  if (bullet == nullptr) return;
  bullet->list_slot_ = bullet_list_.size();
  bullet_list_.emplace_back(bullet);
}

void BulletManager::RemoveBullet(BulletObject* bullet) {
  if (bullet == nullptr) return;
  std::size_t slot = bullet->list_slot_;
  if (slot >= bullet_list_.size() || bullet_list_[slot].Get() != bullet) {
    // Not at its slot: only a bullet that was never added, or already taken out.
    auto it = std::find_if(bullet_list_.begin(), bullet_list_.end(),
                           [bullet](const engine::Ref<BulletObject>& r) { return r.Get() == bullet; });
    if (it == bullet_list_.end()) return;
    slot = static_cast<std::size_t>(it - bullet_list_.begin());
  }
  // A hole keeps every other slot valid; the next pass or look compacts.
  bullet_list_[slot].Reset();
  has_holes_ = true;
}

const std::vector<engine::Ref<BulletObject>>& BulletManager::BulletList() {
  if (has_holes_ && !in_pass_) Compact();
  return bullet_list_;
}

void BulletManager::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < bullet_list_.size(); ++i) {
    BulletObject* bullet = bullet_list_[i].Get();
    if (bullet == nullptr) continue;  // ended, or destroyed with its scene
    bullet->list_slot_ = kept;
    if (kept != i) bullet_list_[kept] = bullet_list_[i];
    ++kept;
  }
  bullet_list_.resize(kept);
  has_holes_ = false;
}

void BulletManager::HitPass() {
  if (has_holes_) Compact();
  familiars_.targets.clear();
  enemies_.targets.clear();
  if (familiar_source) {
    familiar_source(familiars_.targets);
  } else if (BattleTsukaimaManager* tsukaima = BattleTsukaimaManager::Instance(world())) {
    for (const auto& ref : tsukaima->TsukaimaList()) familiars_.targets.push_back(ref.Get());
  }
  if (enemy_source) {
    enemy_source(enemies_.targets);
  } else if (BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) {
    for (const auto& ref : registry->EnemyList()) enemies_.targets.push_back(ref.Get());
  }
  shapes_dirty_ = true;
  in_pass_ = true;
  // By index, over the bullets live when the pass began: anything a hit
  // causes to appear joins the list behind them.
  const std::size_t count = bullet_list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    BulletObject* bullet = bullet_list_[i].Get();
    if (bullet == nullptr) {
      has_holes_ = true;  // destroyed with its scene: dropped after the pass
      continue;
    }
    if (bullet->state != BulletObject::BulletObjectState::CONTROLABLE) continue;
    const MstAttack* row = bullet->MstBullet();
    if (row == nullptr || bullet->FrameCnt() > row->activeFrame || row->radius == 0.0f) continue;
    if (!row->targetTsukaima && !row->targetEnemy) continue;
    // Once per bullet: nothing the pass runs moves a bullet.
    const BulletHitShape shape = bullet->HitShape();
    if (shape.kind == BulletHitShape::Kind::None) continue;
    if (row->targetTsukaima) SidePass(*bullet, *row, shape, familiars_, true);
    if (row->targetEnemy) SidePass(*bullet, *row, shape, enemies_, false);
  }
  in_pass_ = false;
  if (has_holes_) Compact();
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

void BulletManager::RebuildShapes() {
  familiars_.circles.clear();
  familiars_.first.clear();
  for (std::size_t k = 0; k < familiars_.targets.size(); ++k) {
    familiars_.first.push_back(static_cast<std::uint32_t>(familiars_.circles.size()));
    const BattleCharObject* familiar = familiars_.targets[k];
    if (familiar == nullptr) continue;
    const engine::Vec3 p = familiar->GetPosition();
    const float r = familiar->collision_radius.empty() ? 0.0f : familiar->collision_radius.front();
    familiars_.circles.push_back({p.x, p.y, r, static_cast<std::uint32_t>(k)});
  }
  familiars_.first.push_back(static_cast<std::uint32_t>(familiars_.circles.size()));

  enemies_.circles.clear();
  enemies_.first.clear();
  for (std::size_t k = 0; k < enemies_.targets.size(); ++k) {
    enemies_.first.push_back(static_cast<std::uint32_t>(enemies_.circles.size()));
    const BattleCharObject* enemy = enemies_.targets[k];
    if (enemy == nullptr) continue;
    const engine::Vec3 base = enemy->GetDamagePosition();
    const std::size_t n = std::min(enemy->collision_objects.size(), enemy->collision_radius.size());
    for (std::size_t c = 0; c < n; ++c) {
      const engine::SceneObject* marker = enemy->collision_objects[c].Get();
      const engine::Vec3 offset = marker != nullptr ? marker->LocalPosition() : engine::Vec3{};
      enemies_.circles.push_back(
          {base.x + offset.x, base.y + offset.y, enemy->collision_radius[c], static_cast<std::uint32_t>(k)});
    }
  }
  enemies_.first.push_back(static_cast<std::uint32_t>(enemies_.circles.size()));
  familiars_.by_x_ready = false;
  enemies_.by_x_ready = false;
  shapes_dirty_ = false;
}

void BulletManager::SidePass(BulletObject& bullet, const MstAttack& row, const BulletHitShape& shape,
                             TargetSide& side, bool familiar) {
  if (shapes_dirty_) RebuildShapes();
  // The circle test first: it and the target filters are both plain
  // questions, and most pairs miss. The scan calls nothing, so it runs over
  // the circles as they stand; only a hit can change them, and after one the
  // scan goes on over the rebuilt circles from the next target's first.
  std::size_t c = 0;
  for (;;) {
    c = FirstTouch(shape, side, c);
    if (c >= side.circles.size()) return;
    const std::uint32_t k = side.circles[c].target;
    BattleCharObject& target = *side.targets[k];
    if (PassesFilters(bullet, row, bullet.Author(), target)) {
      if (ApplyEffect(bullet, row, target, familiar)) shapes_dirty_ = true;
      AfterHit(bullet, row);
      if (shapes_dirty_) RebuildShapes();
    }
    c = side.first[k + 1];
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
  if (requests_.empty()) return;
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
