/*
 * Runs a decoy that shoots at one familiar and ends in a burst of bullets. Setup clears both step
 * counters, hides the life gauge and picks the target; after that updateControllable drives
 * everything, one step per call. frame_cnt_ times the shots and the burst, while fly_cnt_ feeds
 * the floating height. SetParent has to run before the burst if those bullets are to carry the
 * parent as their author.
 */
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/bosses/BossKit.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void CommonMultiPartsEnemyDummyFennel::SetParent(BattleCharObject* btlChara) {
  parent_fennel_ = engine::Ref<BattleCharObject>(btlChara);
}

BattleCharObject* CommonMultiPartsEnemyDummyFennel::Parent() const { return parent_fennel_.Get(); }

BattleTsukaimaObject* CommonMultiPartsEnemyDummyFennel::Target() const { return target_.Get(); }

// The base's scale-in, which sets the life state CONTROLABLE only while the
// decoy is still appearing: one killed during its growth stays dead.
void CommonMultiPartsEnemyDummyFennel::initializeCommonMultiPartsEnemy() {
  CommonMultiPartsEnemy::initializeCommonMultiPartsEnemy();
  frame_cnt_ = 0;
  fly_cnt_ = 0;
  if (EnemyLifeGaugeBase* gauge = HPGauge()) gauge->SetVisible(false);
  if (EnemyAnimeController* clips = anime_controller_fennel.Get()) clips->PlayFront(false);
  if (EnemyMultiPartsAnimeController* rig = AnimeController()) rig->PlayDefault();
  if (engine::Animator* sub = anime_controller_sub.Get()) sub->Play("None");
  BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world());
  // The target is picked once and not replaced. Without a manager the reference is null, and the
  // decoy still floats and bursts but fires no aimed shots.
  target_ =
      engine::Ref<BattleTsukaimaObject>(familiars != nullptr ? familiars->GetRandomTsukaima() : nullptr);
}

engine::Vec3 CommonMultiPartsEnemyDummyFennel::Muzzle() const {
  return boss_kit::MuzzlePoint(*this, shoot_position);
}

void CommonMultiPartsEnemyDummyFennel::updateControllable() {
  // Tested before the shot, so the burst step neither shoots nor moves the height, even when it
  // falls on a shot interval.
  if (frame_cnt_ == vanish_duration) {
    Burst();
    return;
  }
  // Shots fall on multiples of the interval counted from step 0, not from the end of the wait:
  // with a wait of 50 and an interval of 20 the first comes at step 60.
  if (frame_cnt_ >= dummy_shoot_wait && boss_kit::Mod(frame_cnt_, dummy_shoot_interval) == 0) ShootToTarget();
  const MstEnemy* row = MstEnemyRow();
  high = boss_kit::FloatHigh(*this, fuwa_curve, fly_cnt_, fuwa_frame, fuwa_high,
                             row != nullptr ? row->defHigh : 0.0f, warned_no_curve_);
  ++fly_cnt_;
  ++frame_cnt_;
}

// The burst: the puff, then the ring of slow bullets around the muzzle,
// authored by the parent while it lives; the decoy then leaves with no kill
// and no drops.
void CommonMultiPartsEnemyDummyFennel::Burst() {
  boss_kit::Sound(world(), boss_kit::kSoundVanish);
  boss_kit::Fire(*this, boss_kit::kVanishPuff, {x, y, 0});
  const engine::Vec3 muzzle = Muzzle();
  BattleCharObject* author = parent_fennel_.Get();
  engine::Random& random = world().random();
  for (int i = 0; i < vanish_bullet_length; ++i) {
    // An even spread of radii crowds the bullets toward the muzzle: with a radius of 100, about
    // half start within 50, a quarter of the area.
    const float r = random.Range(0.0f, vanish_bullet_radius);
    const float a = random.Range(0.0f, 360.0f);
    const float rad = a * kDegToRad;
    // The angle that places a bullet is also its heading, so it flies outward; the heading stays
    // in degrees, while cos and sin need radians.
    enemy_kind::QueueMovingBullet(world(), kBurstBulletID, muzzle.x + r * std::cos(rad),
                                  muzzle.y + r * std::sin(rad), 0, author, nullptr, a,
                                  vanish_bullet_first_speed, vanish_bullet_multiple_speed);
  }
  Vanish();
}

void CommonMultiPartsEnemyDummyFennel::ShootToTarget() {
  const BattleTsukaimaObject* target = target_.Get();
  // Leaving here also skips the sound, so no shot is heard without a target.
  if (target == nullptr) return;
  boss_kit::Sound(world(), kSoundShot);
  // The angle is measured from the damage position but the bullet starts at the muzzle, so its
  // path runs parallel to the aim line, shifted by the gap between the two points.
  const float degree = boss_kit::AimDegree(GetDamagePosition(), target);
  const engine::Vec3 muzzle = Muzzle();
  boss_kit::Shoot(*this, bullet_id, muzzle, 0, {degree, shoot_speed, 0, 0});
}

// Registers the tuning fields on top of the base's; the parent, the target and the counters are
// runtime state and stay out.
void CommonMultiPartsEnemyDummyFennel::Describe(engine::TypeBuilder<CommonMultiPartsEnemyDummyFennel>& t) {
  using T = CommonMultiPartsEnemyDummyFennel;
  t.Base<CommonMultiPartsEnemy>()
      .Field("anime_controller_fennel", &T::anime_controller_fennel)
      .Field("anime_controller_sub", &T::anime_controller_sub)
      .Field("fuwa_high", &T::fuwa_high)
      .Field("fuwa_frame", &T::fuwa_frame)
      .Field("fuwa_curve", &T::fuwa_curve)
      .Field("shoot_position", &T::shoot_position)
      .Field("shoot_speed", &T::shoot_speed)
      .Field("dummy_shoot_wait", &T::dummy_shoot_wait)
      .Field("dummy_shoot_interval", &T::dummy_shoot_interval)
      .Field("vanish_duration", &T::vanish_duration)
      .Field("vanish_bullet_length", &T::vanish_bullet_length)
      .Field("vanish_bullet_radius", &T::vanish_bullet_radius)
      .Field("vanish_bullet_first_speed", &T::vanish_bullet_first_speed)
      .Field("vanish_bullet_multiple_speed", &T::vanish_bullet_multiple_speed)
      .Field("bullet_id", &T::bullet_id);
}

}  // namespace game
