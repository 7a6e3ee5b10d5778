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

// Appends every circle from `from` on that the shape touches, in order. The
// circles go in blocks of four with one branch per block: nearly every
// circle misses, and a branch per circle costs more than its test.
template <class Circle>
void TouchesInOrder(const BulletHitShape& shape, const std::vector<Circle>& circles, std::size_t from,
                    std::vector<std::uint32_t>& out) {
  const std::size_t n = circles.size();
  const Circle* c = circles.data();
  const float x = shape.x, y = shape.y, reach = shape.reach;
  auto touches = [&](std::size_t i) {
    return BulletHitShape::DiamondTouches(x, y, reach, c[i].x, c[i].y, c[i].r);
  };
  for (; from + 4 <= n; from += 4) {
    const bool t0 = touches(from), t1 = touches(from + 1), t2 = touches(from + 2), t3 = touches(from + 3);
    if (!(t0 | t1 | t2 | t3)) continue;
    if (t0) out.push_back(static_cast<std::uint32_t>(from));
    if (t1) out.push_back(static_cast<std::uint32_t>(from + 1));
    if (t2) out.push_back(static_cast<std::uint32_t>(from + 2));
    if (t3) out.push_back(static_cast<std::uint32_t>(from + 3));
  }
  for (; from < n; ++from)
    if (touches(from)) out.push_back(static_cast<std::uint32_t>(from));
}

// Below this many circles a side is tried in order: the look-up in the grid
// costs more than it saves.
constexpr std::size_t kFewCircles = 12;

// The column (or row) of a grid of `count` cells from `origin` on that the
// value lies in, values beyond either end in the end cells. The same
// operations for every value, so a larger value never gets a lower cell.
int GridCell(float value, float origin, float per_cell, int count) {
  // Truncating a positive value floors it (and costs no call to floor).
  const float at = (value - origin) * per_cell;
  if (!(at > 0)) return 0;
  return at >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(at);
}

// Where most of the values lie: their tenth to ninetieth hundredth, widened
// by a quarter of that span each way. Values reorders `values`.
std::pair<float, float> MostOf(std::vector<float>& values) {
  const auto at = [&](std::size_t k) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
  };
  const std::size_t n = values.size();
  const float low = at(n / 10), high = at(n - 1 - n / 10);
  const float wide = (high - low) * 0.25f;
  return {low - wide, high + wide};
}

}  // namespace

// A circle at a finite place; any other touches no shape of finite reach.
bool BulletManager::Placed(const TargetCircle& c) { return std::isfinite(c.x) && std::isfinite(c.y); }

void BulletManager::BuildGrid(TargetSide& side, float reach) {
  side.grid_ready = true;
  side.cells.clear();
  side.columns = side.rows = 0;
  float max_radius = 0;
  float lx = INFINITY, hx = -INFINITY, ly = INFINITY, hy = -INFINITY;
  std::size_t finite = 0;
  for (const TargetCircle& c : side.circles) {
    max_radius = std::fmax(max_radius, std::fabs(c.r));  // a NaN radius touches nothing
    if (!Placed(c)) continue;
    ++finite;
    lx = std::fmin(lx, c.x);
    hx = std::fmax(hx, c.x);
    ly = std::fmin(ly, c.y);
    hy = std::fmax(hy, c.y);
  }
  side.max_radius = max_radius;
  float side_length = (std::fabs(reach) + max_radius) * 0.5f;
  if (finite == 0 || !std::isfinite(side_length)) return;  // such shapes are tried in order
  side.low_x = lx;
  side.high_x = hx;
  side.low_y = ly;
  side.high_y = hy;
  // At most about two cells per circle: a grid of more cells costs more to
  // clear than its circles take to test.
  const double budget = static_cast<double>(2 * finite + 16);
  const auto cells_for = [&](float x0, float x1, float y0, float y1, float length) {
    return (std::floor(static_cast<double>(x1 - x0) / length) + 1) *
           (std::floor(static_cast<double>(y1 - y0) / length) + 1);
  };
  if (cells_for(lx, hx, ly, hy, side_length) > budget && finite >= 8) {
    // A few circles far off would make every cell wide: the grid covers
    // where most circles lie and the few far off join its edge cells.
    const auto bounds = [&](float TargetCircle::*member) {
      side.scratch.clear();
      for (const TargetCircle& c : side.circles)
        if (Placed(c)) side.scratch.push_back(c.*member);
      return MostOf(side.scratch);
    };
    const auto [x0, x1] = bounds(&TargetCircle::x);
    const auto [y0, y1] = bounds(&TargetCircle::y);
    lx = std::fmax(lx, x0);
    hx = std::fmin(hx, x1);
    ly = std::fmax(ly, y0);
    hy = std::fmin(hy, y1);
  }
  // Circles as far apart as floats allow: such sides are tried in order.
  if (!(std::isfinite(hx - lx) && std::isfinite(hy - ly))) return;
  side_length = std::fmax(side_length, 1e-3f * std::fmax(hx - lx, hy - ly));
  if (!(side_length > 0)) side_length = 1;  // one place: any cell holds it
  while (cells_for(lx, hx, ly, hy, side_length) > budget) side_length *= 1.5f;
  side.origin_x = lx;
  side.origin_y = ly;
  side.per_cell = 1.0f / side_length;
  side.columns = static_cast<int>(std::floor((hx - lx) / side_length)) + 1;
  side.rows = static_cast<int>(std::floor((hy - ly) / side_length)) + 1;
  // Counted into the entry two past each cell, so that placing a circle at
  // its cell's next place leaves each entry at its cell's first.
  const std::size_t count = static_cast<std::size_t>(side.columns) * static_cast<std::size_t>(side.rows);
  side.cell_start.assign(count + 2, 0);
  const auto cell_of = [&](const TargetCircle& c) {
    return static_cast<std::size_t>(GridCell(c.y, side.origin_y, side.per_cell, side.rows)) *
               static_cast<std::size_t>(side.columns) +
           static_cast<std::size_t>(GridCell(c.x, side.origin_x, side.per_cell, side.columns));
  };
  for (const TargetCircle& c : side.circles)
    if (Placed(c)) ++side.cell_start[cell_of(c) + 2];
  for (std::size_t i = 2; i < side.cell_start.size(); ++i) side.cell_start[i] += side.cell_start[i - 1];
  side.cells.resize(finite);
  for (std::size_t i = 0; i < side.circles.size(); ++i) {
    const TargetCircle& c = side.circles[i];
    if (!Placed(c)) continue;
    side.cells[side.cell_start[cell_of(c) + 1]++] = {c.x, c.y, c.r, static_cast<std::uint32_t>(i)};
  }
}

// A circle the shape touches has |dx| + |dy| <= |reach + r|, so its |dx| and
// |dy| are each at most |reach| + the largest radius; the box is widened by
// more than the rounding of its bounds, and every circle in the cells it
// covers gets the same test as in order.
void BulletManager::Touched(const BulletHitShape& shape, TargetSide& side, std::size_t from,
                            std::vector<std::uint32_t>& out) {
  out.clear();
  const std::size_t n = side.circles.size();
  if (shape.kind != BulletHitShape::Kind::Diamond || from >= n) return;
  if (n - from < kFewCircles) {
    pair_tests_ += n - from;
    return TouchesInOrder(shape, side.circles, from, out);
  }
  if (!side.grid_ready) BuildGrid(side, shape.reach);
  const float window = std::fabs(shape.reach) + side.max_radius;
  if (!(std::isfinite(window) && std::isfinite(shape.x) && std::isfinite(shape.y)) || side.columns == 0) {
    pair_tests_ += n - from;
    return TouchesInOrder(shape, side.circles, from, out);
  }
  const float margin_x = 1.0f + (std::fabs(shape.x) + window) * 1e-5f;
  const float margin_y = 1.0f + (std::fabs(shape.y) + window) * 1e-5f;
  const float low_x = shape.x - window - margin_x, high_x = shape.x + window + margin_x;
  const float low_y = shape.y - window - margin_y, high_y = shape.y + window + margin_y;
  // Beyond every finite circle: and the others touch nothing.
  if (high_x < side.low_x || low_x > side.high_x || high_y < side.low_y || low_y > side.high_y) return;
  const int c0 = GridCell(low_x, side.origin_x, side.per_cell, side.columns);
  const int c1 = GridCell(high_x, side.origin_x, side.per_cell, side.columns);
  const int r0 = GridCell(low_y, side.origin_y, side.per_cell, side.rows);
  const int r1 = GridCell(high_y, side.origin_y, side.per_cell, side.rows);
  const TargetCircle* cells = side.cells.data();
  const std::uint32_t* start = side.cell_start.data();
  for (int r = r0; r <= r1; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(side.columns);
    const std::uint32_t end = start[row + static_cast<std::size_t>(c1) + 1];
    std::uint32_t i = start[row + static_cast<std::size_t>(c0)];
    pair_tests_ += end - i;
    for (; i < end; ++i) {
      const TargetCircle& c = cells[i];
      if (BulletHitShape::DiamondTouches(shape.x, shape.y, shape.reach, c.x, c.y, c.r) && c.target >= from)
        out.push_back(c.target);
    }
  }
  // In the cells' order: the few touched go in the circles' order.
  std::sort(out.begin(), out.end());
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
  familiars_.cells.reserve(4);
  enemies_.cells.reserve(128);
  enemies_.cell_start.reserve(2 * 128 + 18);
  enemies_.first.reserve(65);
  touched_.reserve(64);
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
  familiars_.grid_ready = false;
  enemies_.grid_ready = false;
  shapes_dirty_ = false;
}

void BulletManager::SidePass(BulletObject& bullet, const MstAttack& row, const BulletHitShape& shape,
                             TargetSide& side, bool familiar) {
  if (shapes_dirty_) RebuildShapes();
  // The circle test first: it and the target filters are both plain
  // questions, and most pairs miss. Every circle the shape touches is found
  // in one look over the circles as they stand (the look calls nothing); only
  // a hit's effect can change them, and after one the look is made again over
  // the rebuilt circles from the next target's first.
  std::size_t c = 0;
  std::size_t next = 0;
  bool listed = false;
  for (;;) {
    if (!listed) {
      Touched(shape, side, c, touched_);
      next = 0;
      listed = true;
    }
    while (next < touched_.size() && touched_[next] < c) ++next;
    if (next == touched_.size()) return;
    c = touched_[next];
    const std::uint32_t k = side.circles[c].target;
    BattleCharObject& target = *side.targets[k];
    if (PassesFilters(bullet, row, bullet.Author(), target)) {
      if (ApplyEffect(bullet, row, target, familiar)) shapes_dirty_ = true;
      AfterHit(bullet, row);
      if (shapes_dirty_) {
        RebuildShapes();
        listed = false;
      }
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
