/*
 * Runs the walking enemy as a state machine on fixed steps: it grows in, then repeats a find draw,
 * a direction and a walk of one tile until a found familiar is in reach, when it lunges, fires and
 * draws back. The tile position changes only when a step is complete; x and y are derived from it
 * and from move_distance_. The found flag, the target and the find probability link the draw, the
 * path choice and the attack. Sorting runs per rendered frame, apart from this logic. Kinds
 * replace single stages through the virtual methods, so the stages call each other through these.
 */
#include "game/enemies/CommonEnemy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/enemies/AstarNodeFactory.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyFactory.h"

namespace game {

namespace {

using TileType = BattleMapController::TileType;

// Lerp with its fraction held to 0..1; a span of no steps is already at its end.
engine::Vec3 LerpSteps(engine::Vec3 from, engine::Vec3 to, int count, int steps) {
  // Two of five steps give 0.4. The clamp matters when an attack ends, because updateAttackBack
  // then counts one past backframe: 11 of 10 still gives the end point.
  const float t =
      steps <= 0 ? 1.0f : std::clamp(static_cast<float>(count) / static_cast<float>(steps), 0.0f, 1.0f);
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

EnemyDirection Opposite(EnemyDirection d) {
  switch (d) {
    case EnemyDirection::UP:
      return EnemyDirection::DOWN;
    case EnemyDirection::DOWN:
      return EnemyDirection::UP;
    case EnemyDirection::LEFT:
      return EnemyDirection::RIGHT;
    case EnemyDirection::RIGHT:
      return EnemyDirection::LEFT;
    default:
      return EnemyDirection::NONE;
  }
}

}  // namespace

// ---- Life ----

void CommonEnemy::Start() {
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) SetMaterial(&f->default_material);
  if (EnemyAnimeController* a = anime_controller.Get())
    a->PlayFront(false);
  else if (!warned_no_animator_) {
    warned_no_animator_ = true;
    world().log().Warning("CommonEnemy: enemy " + std::to_string(mst_id) + " of object '" + object().Path() +
                          "' has no EnemyAnimeController; it shows no walk animation");
  }
  // Hidden at zero scale until the first update() runs the entrance, so the enemy does not flash
  // at full size.
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({0, 0, 0});
  state_ = State::INIT;
}

void CommonEnemy::Update() {
  if (Initialized()) UpdatePerFrame();
}

void CommonEnemy::UpdatePerFrame() {
  EnemyAnimeController* a = anime_controller.Get();
  if (a == nullptr) return;
  a->SetSortingLayer(high > 0);
  // A smaller y gives a larger order: y 50 gives -1000 and y 100 gives -2000, so enemies are
  // sorted by their height on the field.
  a->SetPriority(engine::TruncToInt(y * -20.0f));
}

// ---- The walking state machine ----

void CommonEnemy::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonEnemy();
      break;
    case State::APPEAR:
      break;
    case State::MOVE_START:
      // The direction is chosen and the first part of the walk done in the same step, so there is
      // no idle step between tiles. A paralysed enemy still chooses, then waits in MOVE until it
      // can move.
      updateMoveStart();
      if (IsAbleToMove()) updateMove();
      break;
    case State::MOVE:
      if (IsAbleToMove()) updateMove();
      break;
    case State::ATTACK:
      updateAttack();
      break;
    case State::ATTACK_BACK:
      updateAttackBack();
      break;
  }
}

bool CommonEnemy::IsAbleToMove() const { return !isParalyze; }

void CommonEnemy::initializeCommonEnemy() {
  // Set before the entrance is started: without a scale node grown() runs at once and moves on to
  // MOVE_START, which a later assignment would undo.
  state_ = State::APPEAR;
  engine::SceneObject* node = scale.Get();
  // The tween finishes later, when the enemy may be gone, so the callback holds a Ref and checks
  // it instead of capturing this.
  engine::Ref<CommonEnemy> self(this);
  auto grown = [self] {
    CommonEnemy* e = self.Get();
    // A kill (or a vanish) during the entrance stays what it is.
    if (e == nullptr || e->state != EnemyObjectState::APPEAR) return;
    e->state_ = State::MOVE_START;
    e->state = EnemyObjectState::CONTROLABLE;
  };
  if (node != nullptr) {
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    grown();
  }
  PlayBattleSE(world(), kSoundAppear);
  dir_ = Direction::NONE;
  move_distance_ = 0;
  found_ = false;
  find_probability_ = MasterFind();
}

int CommonEnemy::MasterFind() const { return MstEnemyRow() != nullptr ? MstEnemyRow()->find : 0; }

BattleTsukaimaObject* CommonEnemy::Target() const { return target_.Get(); }

void CommonEnemy::updateMoveStart() {
  FindLottery();
  StartNextTile();
}

// The target is drawn anew on each call, even when the find then fails. The find probability
// starts at the row's find and grows by findup after each failure up to 100, so a long wander
// makes a find more likely.
bool CommonEnemy::FindLottery() {
  if (found_) return false;
  BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world());
  BattleTsukaimaObject* t = familiars != nullptr ? familiars->GetRandomTsukaima() : nullptr;
  target_ = engine::Ref<BattleTsukaimaObject>(t);
  const int r = world().random().Range(0, 10000);
  // Without a target nothing is found: the enemy wanders.
  const MstTsukaima* row = t != nullptr ? t->MstTsukaimaRow() : nullptr;
  found_ = row != nullptr &&
           r < engine::TruncToInt(GetFindRatio(static_cast<float>(find_probability_)) * row->find_rate) * 100;
  if (!found_) {
    const int up = MstEnemyRow() != nullptr ? MstEnemyRow()->findup : 0;
    find_probability_ = std::min(100, find_probability_ + up);
  }
  return found_;
}

// Only nextTileX and nextTileY name the new tile here; tileX and tileY stay on the old one until
// updateMove completes the step.
void CommonEnemy::StartNextTile() {
  const Direction dir = found_ ? GetOptimalDirection() : GetRandomDirection();
  dir_ = dir;
  const TileOffset o = OffsetOf(dir);
  nextTileX = tileX + o.x;
  nextTileY = tileY + o.y;
  updateAnime();
  move_distance_ = 0;
  state_ = State::MOVE;
}

// Gives the first step of the shortest path to the target. It falls back to a random step when
// there is no map, target or path, or when that step would enter a familiar's tile. Losing the map
// or the target also clears found_, so the next move start draws again.
CommonEnemy::Direction CommonEnemy::GetOptimalDirection() {
  const BattleMapController* map = BattleMapController::Instance(world());
  const BattleTsukaimaObject* t = target_.Get();
  if (map == nullptr || t == nullptr) {
    target_.Reset();  // a target that is gone is forgotten
    found_ = false;
    return GetRandomDirection();
  }
  const PassType master = MstEnemyRow() != nullptr ? MstEnemyRow()->passtype : PassType::None;
  auto tile_at = [map](int tx, int ty) { return map->GetCollisionCenter(tx, ty); };
  // Both the hook's pass type and the master row's are handed over, since a kind may override
  // GetPassType.
  const Direction dir = world().State<AstarNodeFactory>().GetShortestPath(
      world(), *this, GetPassType(), master, tile_at, tileX, tileY, t->tileX, t->tileY, map->GetMapW(),
      map->GetMapH());
  if (dir == Direction::NONE || IsTsukaimaPosition(dir)) return GetRandomDirection();
  return dir;
}

bool CommonEnemy::IsTsukaimaPosition(Direction dir) const {
  const TileOffset o = OffsetOf(dir);
  return BattleServices::IsFamiliarAt(world(), tileX + o.x, tileY + o.y);
}

// Unless is_returnable is set, turning back is a last resort: it is tried only when no other
// direction is open, as in a dead end.
CommonEnemy::Direction CommonEnemy::GetRandomDirection() {
  if (!is_returnable) {
    const Direction d = GetRandomDirection(false);
    if (d != Direction::NONE) return d;
  }
  return GetRandomDirection(true);
}

CommonEnemy::Direction CommonEnemy::GetRandomDirection(bool returnable) {
  constexpr Direction kCandidates[] = {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT};
  Direction open[4];
  int count = 0;
  // Before the first step dir_ is NONE, whose opposite is NONE too, so no candidate is left out.
  const Direction back = Opposite(dir_);
  for (Direction d : kCandidates) {
    if (!returnable && d == back) continue;
    const TileOffset o = OffsetOf(d);
    const TileType tile = GetTile(o.x, o.y);
    // A tile counts as open when it exists, suits the pass type and holds no familiar. Without a
    // map GetTile gives None for each candidate, so the result is NONE.
    if (tile == TileType::None || !IsTileTypeMatch(tile) || IsTsukaimaPosition(d)) continue;
    open[count++] = d;
  }
  if (count == 0) return Direction::NONE;
  return open[world().random().Range(0, count)];
}

PassType CommonEnemy::GetPassType() const {
  return MstEnemyRow() != nullptr ? MstEnemyRow()->passtype : PassType::None;
}

void CommonEnemy::OnFinishMove() {}

// Advances along the current direction and closes the tile step once 50 units are covered. Any
// excess is dropped so that the enemy lands exactly on the tile: at speed 4 the thirteenth step
// reaches 52, and the distance restarts at 0.
void CommonEnemy::updateMove() {
  move_distance_ += GetSpeed();
  if (move_distance_ >= kStepLength) {
    // Set before DoAttack, which may replace it with ATTACK; the other way round the attack would
    // be lost.
    state_ = State::MOVE_START;
    move_distance_ = 0;
    const TileOffset o = OffsetOf(dir_);
    tileX += o.x;
    tileY += o.y;
    DoAttack();
    OnFinishMove();
  }
  // Read again because DoAttack may have turned the enemy. The distance is 0 in that case, so the
  // turn does not shift its position.
  const TileOffset o = OffsetOf(dir_);
  x = static_cast<float>(tileX) * kStepLength + move_distance_ * static_cast<float>(o.x);
  y = static_cast<float>(tileY) * kStepLength + move_distance_ * static_cast<float>(o.y);
}

// Without a master row the speed is 0 and a tile step never completes.
float CommonEnemy::GetSpeed() const {
  const MstEnemy* row = MstEnemyRow();
  if (row == nullptr) return 0.0f;
  const float m = row->movespeed * speed_ratio;
  float v = m * GetSpeedRatio(m);
  // The first enemy registered before this one, of the same pass type and
  // within 50 units (corpses too), halves the speed.
  if (const BattleEnemyManager* registry = BattleEnemyManager::Instance(world())) {
    for (const auto& ref : registry->EnemyList()) {
      const EnemyObject* e = ref.Get();
      // The search stops at this enemy, so of two crowded walkers only the later registered one
      // slows down and they drift apart. The first match ends it too, so a crowd halves the speed
      // once, not once per neighbour.
      if (e == this) break;
      // The distance first: it reads the enemy alone, the pass type its row.
      if (e == nullptr || !(std::abs(e->x - x) + std::abs(e->y - y) <= kStepLength)) continue;
      if (e->MstEnemyRow() != nullptr && e->MstEnemyRow()->passtype == row->passtype) {
        v *= 0.5f;
        break;
      }
    }
  }
  return v;
}

// Starts an attack only from a tile centre, as updateMove calls it at the end of a step. Being out
// of reach leaves found_ set, so the pursuit goes on. An attackdistance of 0 means the enemy never
// attacks, since a distance of 0 is refused as well.
void CommonEnemy::DoAttack() {
  if (!found_) return;
  BattleTsukaimaObject* t = target_.Get();
  if (t == nullptr) {
    found_ = false;
    return;
  }
  const int d = GetTsukaimaDistance(t);
  const int reach = MstEnemyRow() != nullptr ? MstEnemyRow()->attackdistance : 0;
  if (d == 0 || d > reach) return;
  dir_ = GetAttackDirection();
  state_ = State::ATTACK;
  attack_frame_cnt_ = 0;
  attack_back_frame_cnt_ = 0;
  const engine::Vec3 to = t->GetGlobalPosition();
  const engine::Vec3 from = GetGlobalPosition();
  // Kept as an offset from the enemy because it moves the lunge node locally. It is taken once, so
  // repeated lunges aim at the same spot even if the familiar moves.
  attack_target_pos_ = {to.x - from.x, to.y - from.y, to.z - from.z};
  updateAnime();
}

CommonEnemy::Direction CommonEnemy::GetAttackDirection() const {
  const BattleTsukaimaObject* t = target_.Get();
  if (t == nullptr) return dir_;
  const int dx = t->tileX - tileX;
  const int dy = t->tileY - tileY;
  // The longer axis decides and a tie goes to the horizontal: (-1, 3) gives UP, while (2, 2) gives
  // RIGHT.
  if (std::abs(dx) < std::abs(dy)) return dy >= 0 ? Direction::UP : Direction::DOWN;
  return dx < 0 ? Direction::LEFT : Direction::RIGHT;
}

// With an impact frame of 5, five steps carry the lunge to its full offset; the sixth fires and
// switches to ATTACK_BACK.
void CommonEnemy::updateAttack() {
  if (attack_frame_cnt_ < attack_inpact_frame) {
    ++attack_frame_cnt_;
    updateAttackPosition();
    return;
  }
  state_ = State::ATTACK_BACK;
  updateAttackPosition();
  DirectAttack();
}

void CommonEnemy::updateAttackPosition() {
  if (engine::SceneObject* lunge = attack_position.Get())
    lunge->SetLocalPosition(LerpSteps({}, attack_target_pos_, attack_frame_cnt_, attack_inpact_frame));
}

void CommonEnemy::DirectAttack() {
  if (bullets.empty()) return;
  BulletFactory* factory = BulletFactory::Instance(world());
  if (factory == nullptr) return;
  const engine::Vec3 p = GetPosition();
  factory->Create(bullets.front(), p.x, p.y, high, this, nullptr, 0);
}

void CommonEnemy::updateAttackBack() {
  const MstEnemy* row = MstEnemyRow();
  const int back_frame = row != nullptr ? row->backframe : 0;
  if (attack_back_frame_cnt_ >= back_frame) {
    // Counts finished lunges against the row's attackcount: 3 gives three lunges in a row, while 0
    // or 1 gives a single one.
    ++attack_count_;
    if (attack_count_ < (row != nullptr ? row->attackcount : 0)) {
      attack_frame_cnt_ = 0;
      attack_back_frame_cnt_ = 0;
      state_ = State::ATTACK;
    } else {
      attack_frame_cnt_ = 0;
      attack_count_ = 0;
      state_ = State::MOVE_START;
      // After the last lunge the familiar is forgotten and the chance returns to the row's value,
      // so the enemy has to find one again before it attacks.
      found_ = false;
      find_probability_ = MasterFind();
    }
  }
  ++attack_back_frame_cnt_;
  updateAttackBackPosition();
}

void CommonEnemy::updateAttackBackPosition() {
  const int back_frame = MstEnemyRow() != nullptr ? MstEnemyRow()->backframe : 0;
  if (engine::SceneObject* lunge = attack_position.Get())
    lunge->SetLocalPosition(LerpSteps(attack_target_pos_, {}, attack_back_frame_cnt_, back_frame));
}

void CommonEnemy::updateAnime() {
  EnemyAnimeController* a = anime_controller.Get();
  if (a == nullptr) return;
  switch (dir_) {
    case Direction::UP:
      a->PlayBack(false);
      break;
    case Direction::DOWN:
      a->PlayFront(false);
      break;
    case Direction::LEFT:
      a->PlayLeft(false);
      break;
    case Direction::RIGHT:
      a->PlayRight(false);
      break;
    // Without a direction the current animation goes on, so a blocked enemy keeps facing the way
    // it did.
    case Direction::NONE:
      break;
  }
}

// ---- Tiles ----

BattleMapController::TileType CommonEnemy::GetTile(int dx, int dy) const {
  const BattleMapController* map = BattleMapController::Instance(world());
  return map != nullptr ? map->GetCollisionCenter(tileX + dx, tileY + dy) : TileType::None;
}

bool CommonEnemy::IsTileTypeMatch(TileType tile) const {
  return AstarNodeFactory::IsTileTypeMatch(GetPassType(), tile);
}

// Uses the master row's pass type, not the GetPassType hook that IsTileTypeMatch asks: a kind
// overriding the hook changes which tiles match, not their cost.
int CommonEnemy::GetCost(TileType tile) const {
  return AstarNodeFactory::GetCost(MstEnemyRow() != nullptr ? MstEnemyRow()->passtype : PassType::None, tile);
}

// ---- Being hit, tints ----

void CommonEnemy::OnDamage(BulletObject* bullet) {
  // The bullet's lost value is a fraction: 0.25 gives 2500 of 10000 draws, a 25% chance. Losing
  // the familiar does not break off an attack already under way; it affects the next choice of
  // direction.
  if (bullet != nullptr && found_ && bullet->MstBullet() != nullptr &&
      world().random().Range(0, 10000) < engine::TruncToInt(bullet->MstBullet()->lost * 10000.0f)) {
    found_ = false;
    find_probability_ = MasterFind();
  }
  TintedEnemy::OnDamage(bullet);
}

void CommonEnemy::updateMaterial() {
  // Tints advance even without a factory; only the status glow needs one. Poison comes first, so
  // an enemy both poisoned and paralysed shows the poison fade.
  tints_.Step([this] { BackToMaterial(); });
  const EnemyFactory* f = EnemyFactory::Instance(world());
  if (f == nullptr) return;
  if (isPoison)
    SetGlow(f->GetBadStatusFade(badStatusCntPoison));
  else if (isParalyze)
    SetGlow(f->GetBadStatusFade(badStatusCntParalyze));
}

void CommonEnemy::ShowMaterial(const engine::Material& material) {
  if (EnemyAnimeController* a = anime_controller.Get()) a->SetMaterial(material);
}

void CommonEnemy::SetGlow(float value) {
  if (EnemyAnimeController* a = anime_controller.Get())
    a->SetMaterialFloat(EnemyFactory::kBadStatusGlowProperty, value);
}

// ---- Death ----

void CommonEnemy::OnDead() {
  fall_.Begin(world().random(), x, dead_speed);
  DropRewards(level_total);
}

void CommonEnemy::Describe(engine::TypeBuilder<CommonEnemy>& t) {
  using T = CommonEnemy;
  t.Base<TintedEnemy>()
      .Field("anime_controller", &T::anime_controller)
      .Field("attack_inpact_frame", &T::attack_inpact_frame);
}

}  // namespace game
