/*
 * Flies a bullet in a straight line whose heading, speed, speed factor and spin can be set from
 * outside. Init loads the per-life values from the designer fields, the first step afterwards only
 * switches the bullet to its controllable state, and later steps move it until its frames run out
 * or it leaves the scene. Two states run side by side: state steers the base class's step and the
 * hit pass, while state_ picks the branch in update.
 */
#include "game/battle/bullets/CommonBullet.h"

#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/data/MstBattleRecords.h"

namespace game {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void CommonBullet::Awake() {
  BulletObject::Awake();
  std::vector<engine::SpriteRenderer*> found;
  object().GetComponentsInChildren(found, true);
  picture_.Reset(found.empty() ? nullptr : found.front());
  if (found.size() > 1) more_pictures_.assign(found.begin() + 1, found.end());
}

void CommonBullet::Update() {
  if (!initialized_) return;
  // Sorted by the ground point alone, so height does not change the drawing order.
  const int order = engine::TruncToInt(y * kSortingPerY);
  if (engine::SpriteRenderer* r = picture_.Get()) r->sorting_order = order;
  for (const auto& ref : more_pictures_)
    if (engine::SpriteRenderer* r = ref.Get()) r->sorting_order = order;
}

void CommonBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                        BattleObject* follow, std::int64_t forced_id) {
  BulletObject::Init(px, py, phigh, attack_id, author, follow, forced_id);
  if (BulletAnimeController* anime = anime_controller.Get()) anime->PlayAnime(0, true);
  if (auto* s = scale.Get()) s->SetLocalScale({1, 1, 1});
  state_ = State::INIT;
  frameCount = 0;
  speed_ = first_speed;
  degree_ = first_degree;
  // Back to no speed change for each life, so SetMultipleSpeed has to be called after Init to
  // count.
  multiple_speed_ = 1;
}

void CommonBullet::update() {
  if (!IsBattleControlable(world())) return;
  switch (state_) {
    case State::INIT:
      state_ = State::CONTROLLABLE;
      state = BulletObjectState::CONTROLABLE;
      break;
    case State::CONTROLLABLE:
      updateControllable();
      break;
    case State::DEAD:
      updateDead();
      break;
    default:
      break;
  }
}

void CommonBullet::updateControllable() {
  // With residualFrame 3 the bullet moves on three steps and is disposed on the fourth. Without a
  // row there is no frame limit, and only the scene bounds end it here.
  const int residual = mst_bullet_ != nullptr ? mst_bullet_->residualFrame : 0;
  if ((mst_bullet_ != nullptr && frameCount >= residual) || IsOutOfScene()) {
    Dispose();
    return;
  }
  if (speed_ != 0.0f) {
    const float rad = degree_ * kDegToRad;
    x += std::cos(rad) * speed_;
    y += std::sin(rad) * speed_;
  }
  // Applied after the move, so the first move uses the full speed: speed 4 with factor 0.5 moves
  // 4, then 2, then 1.
  speed_ *= multiple_speed_;
  if (rotate_as_degree)
    rot = degree_;
  else
    rot += add_rotate_;
  ++frameCount;
}

void CommonBullet::updateDead() {
  state = BulletObjectState::END;
  state_ = State::END;
}

BulletHitShape CommonBullet::HitShape() const {
  const engine::Vec3 g = GetGlobalPosition();
  // With radius 2, a target circle of radius 1 is touched at offset (2, 1), since 3 <= 3, but not
  // at (2, 2).
  const float reach = mst_bullet_ != nullptr ? mst_bullet_->radius : 0.0f;
  return {BulletHitShape::Kind::Diamond, g.x, g.y, reach};
}

void CommonBullet::Dispose() { BulletObject::Dispose(); }
void CommonBullet::Dead() { BulletObject::Dead(); }

void CommonBullet::SetFirstSpeed(float speed) {
  // The field seeds the next Init, and speed_ changes the current flight.
  first_speed = speed;
  speed_ = speed;
}
void CommonBullet::SetFirstDegree(float degree) {
  first_degree = degree;
  degree_ = degree;
}
void CommonBullet::SetAddRotate(float add_rotate) { add_rotate_ = add_rotate; }
void CommonBullet::SetMultipleSpeed(float multiple_speed) { multiple_speed_ = multiple_speed; }

void CommonBullet::initializeCommonBullet() {
  // Skips the switching step, so the next update already moves the bullet. Both states must change
  // together.
  state_ = State::CONTROLLABLE;
  state = BulletObjectState::CONTROLABLE;
}

bool CommonBullet::IsOutOfScene() const {
  return x >= kSceneLimit || x <= -kSceneLimit || y >= kSceneLimit || y <= -kSceneLimit;
}

void CommonBullet::Describe(engine::TypeBuilder<CommonBullet>& t) {
  t.Base<BulletObject>()
      .Field("first_speed", &CommonBullet::first_speed)
      .Field("first_degree", &CommonBullet::first_degree)
      .Field("rotate_as_degree", &CommonBullet::rotate_as_degree)
      .Field("anime_controller", &CommonBullet::anime_controller);
}

}  // namespace game
