/*
 * Stateless routines that bosses call for aiming and firing, dropping stones that burst into
 * bullets, bringing and removing child enemies, and for entrance, floating, vanishing and death
 * steps. Counts, stages and warning flags stay with the caller, which passes them in on each step.
 * Bullets and children are configured through callbacks handed to a manager, so the callbacks
 * built here hold copied values or weak handles. An absent node or manager skips only the part
 * that needs it.
 */
#include "game/bosses/BossKit.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/CodeRowPortal.h"
#include "game/enemies/EnemyObject.h"
#include "game/frame/sound/Snd.h"

namespace game::boss_kit {

float AimDegree(const engine::Vec3& from, const BattleCharObject* target) {
  if (target == nullptr) return 0.0f;
  const engine::Vec3 to = target->GetPosition();
  // From (10, 10), a target at (10, 60) gives 90 and one at (-40, 10) gives 180.
  return enemy_kind::DegreeTo(from.x, from.y, to.x, to.y);
}

engine::Vec3 LocalOf(const engine::Ref<engine::SceneObject>& node) {
  const engine::SceneObject* n = node.Get();
  // A missing node counts as no offset, so MuzzlePoint can add the result without a test of its
  // own.
  return n != nullptr ? n->LocalPosition() : engine::Vec3{0, 0, 0};
}

void PlaceNode(const engine::Ref<engine::SceneObject>& node, const engine::Vec3& p) {
  if (engine::SceneObject* n = node.Get()) n->SetLocalPosition(p);
}

void ShowNode(const engine::Ref<engine::SceneObject>& node, bool shown) {
  if (engine::SceneObject* n = node.Get()) n->SetActive(shown);
}

engine::Vec3 MuzzlePoint(const EnemyObject& boss, const engine::Ref<engine::SceneObject>& muzzle) {
  // Only the local position is added, so a turn or scaling of the muzzle's parent nodes is not
  // applied to the offset. A damage position of (100, 40) and a muzzle at (-20, 5) give (80, 45).
  return boss.GetDamagePosition() + LocalOf(muzzle);
}

void Shoot(EnemyObject& boss, int attack_id, const engine::Vec3& at, float high, const ShotSetUp& setup) {
  BulletManager* manager = BulletManager::Instance(boss.world());
  if (manager == nullptr) return;
  // The callback captures these values by copy, so it does not need the caller's set-up to live
  // until the bullet is made.
  const ShotSetUp s = setup;
  // Four 4-byte floats make exactly 16 bytes; a fifth field in ShotSetUp stops the build here.
  static_assert(sizeof(s) <= 16, "the callback keeps its set-up in its own storage");
  manager->CreateForBullet(attack_id, at.x, at.y, high, &boss, nullptr, 0, [s](BulletObject* bullet) {
    // The cast of a null bullet is null too, so the one test below covers both cases.
    auto* moving = dynamic_cast<CommonBullet*>(bullet);
    if (moving == nullptr) return;
    moving->SetFirstDegree(s.degree);
    moving->SetFirstSpeed(s.speed);
    // A factor of 0 or less keeps the bullet's own. The turn is compared with 0 instead, because a
    // negative turn is a valid one.
    if (s.multiple_speed > 0.0f) moving->SetMultipleSpeed(s.multiple_speed);
    if (s.add_rotate != 0.0f) moving->SetAddRotate(s.add_rotate);
  });
}

void Fire(EnemyObject& boss, int attack_id, const engine::Vec3& at, float high) {
  if (BulletManager* manager = BulletManager::Instance(boss.world()))
    manager->CreateForBullet(attack_id, at.x, at.y, high, &boss, nullptr, 0);
}

void BreakStone(engine::World& world, EnemyObject* author, float x, float y, const StoneBreak& brk) {
  // The shake and the sound come before the manager test, so a landing is seen and heard even when
  // no bullets can be made.
  if (brk.shake_size > 0.0f) Shake(world, brk.shake_size, brk.shake_duration, true, true);
  Sound(world, brk.sound);
  BulletManager* manager = BulletManager::Instance(world);
  if (manager == nullptr) return;
  engine::Random& random = world.random();
  // A count of 0 or less makes nothing, so a group left at its defaults is skipped.
  const auto place = [&](int id, int n) {
    for (int i = 0; i < n; ++i) {
      float px = x, py = y;
      if (brk.radius > 0.0f) {
        // The scatter replaces the landing point: radius 50 around (0, 20) gives x from -50 to 50
        // and y from -30 to 70. Two separate statements fix the order of the draws, which function
        // arguments would not.
        px = brk.centre_x + random.Range(-brk.radius, brk.radius);
        py = brk.centre_y + random.Range(-brk.radius, brk.radius);
      }
      manager->CreateForBullet(id, px, py, 0, author, nullptr, 0);
    }
  };
  place(brk.first_id, brk.first_num);
  place(brk.second_id, brk.second_num);
}

void DropStone(EnemyObject& boss, int attack_id, float x, float y, float high, float rotation, int wait,
               const StoneBreak& brk) {
  BulletManager* manager = BulletManager::Instance(boss.world());
  if (manager == nullptr) return;
  // The landing callback outlives this call and perhaps the boss, so it takes a handle and not the
  // reference.
  engine::Ref<EnemyObject> owner(&boss);
  manager->CreateForBullet(attack_id, x, y, high, &boss, nullptr, 0,
                           [owner, rotation, wait, brk](BulletObject* bullet) {
                             auto* stone = dynamic_cast<WaitAndFallBullet*>(bullet);
                             if (stone == nullptr) return;
                             stone->rot = rotation;
                             stone->SetWaitFrame(wait);
                             engine::Ref<WaitAndFallBullet> self(stone);
                             // The break happens where the stone is when it lands, read from the
                             // stone itself, not at the x and y passed to DropStone. The stone is
                             // held by a weak handle as well, and nothing breaks once it is gone.
                             stone->SetOnFallFinish([owner, self, brk] {
                               WaitAndFallBullet* s = self.Get();
                               if (s == nullptr) return;
                               // The boss may have gone (END) before its stone lands.
                               BreakStone(s->world(), owner.Get(), s->x, s->y, brk);
                             });
                           });
}

void SummonQueue(EnemyObject& boss, int enemy_id, int tile_x, int tile_y,
                 std::function<void(EnemyObject*)> on_made) {
  BattleEnemyManager* registry = BattleEnemyManager::Instance(boss.world());
  // Without a registry on_made is dropped and never called, so a caller must not wait for it.
  if (registry == nullptr) return;
  registry->CreateForEnemy(enemy_id, tile_x, tile_y, boss.level_vital, boss.level_attack, boss.level_defense,
                           BossType::None, std::move(on_made));
}

BattleMagicCircle* OpenPortal(EnemyObject& boss, BattleMagicCircleFactory::CircleType type, int delay,
                              int enemy_id, BossType bosstype, int create_length, int interval_steps,
                              int tile_x, int tile_y) {
  CodeRow row;
  row.enemy_id = enemy_id;
  row.bosstype = bosstype;
  row.LevelsOf(boss);
  row.create_length = create_length;
  // The cast comes before the division to keep the fraction: 90 steps become 1.5 seconds, where
  // integers would give 1.
  row.interval = static_cast<float>(interval_steps) / 60.0f;
  row.pos_x = tile_x;
  row.pos_y = tile_y;
  return OpenCodeRowPortal(boss.world(), type, delay, row);
}

void DestroyChild(engine::World& world, std::span<const int> child_ids) {
  // Portals close first, since one left open could still bring a child after its id had been
  // killed. With an empty id list this is the only effect.
  if (BattleMagicCircleFactory* portals = BattleMagicCircleFactory::Instance(world)) portals->ForceClear();
  BattleEnemyManager* registry = BattleEnemyManager::Instance(world);
  if (registry == nullptr) return;
  for (int id : child_ids) registry->ForceKillEnemy(id);
}

float FloatHigh(const engine::Component& owner, const engine::Curve& curve, int fly_cnt, int fuwa_frame,
                float fuwa_high, float def_high, bool& warned) {
  // With fuwa_high 20 and def_high 50, a curve value of 0.5 gives a height of 60.
  return enemy_kind::EvaluateCurve(owner, curve, "FuwaCurve", Ratio(fly_cnt, fuwa_frame), warned) *
             fuwa_high +
         def_high;
}

// The half is rounded down: with HPMax 101 the limit is 50, so HP 50 is not in pinch and 49 is.
bool InPinch(const BattleCharObject& boss) { return boss.HP < boss.HPMax / 2; }

float VanishScale(int c) {
  if (c >= kVanishSteps) return 0.0f;
  // Count 0 gives 1, count 15 gives 0.5 and count 24 gives 0.2.
  return enemy_kind::Lerp(1.0f, 0.0f, Ratio(c, kVanishSteps));
}

float AppearScale(int c) {
  if (c >= kVanishSteps) return 1.0f;
  // For the same count this and VanishScale add up to 1: count 24 gives 0.8 here.
  return enemy_kind::Lerp(0.0f, 1.0f, Ratio(c, kVanishSteps));
}

void EntryTalk(EnemyObject& boss) {
  engine::Ref<EnemyObject> self(&boss);
  BattleServices::FireBattleTalk(
      boss.world(), BattleTalkTiming::BeforeBattle, boss.mst_id,
      [self] {
        EnemyObject* e = self.Get();
        // changeBGM is read when the talk ends, so a value set during the talk is the one played.
        if (e != nullptr && e->changeBGM != 0) Snd::Play(e->world(), e->changeBGM, Snd::CH::BGM, true);
      },
      0);
}

void FadeMusicOnDeath(engine::World& world) { Snd::Fade(world, Snd::CH::BGM, kDeathFade, true); }

bool DeadShake(EnemyObject& boss, int dead_cnt, int duration, float amp) {
  engine::SceneObject* node = boss.stun_position.Get();
  // A duration of 0 skips the shake and ends on the first call.
  if (dead_cnt < duration) {
    // The value is drawn even without a node, so the random sequence does not depend on the node
    // being there.
    const float sx = boss.world().random().Range(-amp, amp);
    if (node != nullptr) node->SetLocalPosition({sx, 0, 0});
    return false;
  }
  // Reached on each call with dead_cnt at or past duration. The caller must leave the phase on the
  // first true, or the music and the talk start again.
  if (node != nullptr) node->SetLocalPosition({0, 0, 0});
  VictoryMusicAndTalk(boss);
  return true;
}

void VictoryMusicAndTalk(EnemyObject& boss) {
  Snd::Play(boss.world(), kDeathMusic, Snd::CH::BGM, true);
  // The empty callback means that nothing here follows the end of this talk.
  BattleServices::FireBattleTalk(boss.world(), BattleTalkTiming::AfterBattle, boss.mst_id, {}, 0);
}

void Sound(engine::World& world, int sound_id) { BattleObject::PlayBattleSE(world, sound_id); }

void Shake(engine::World& world, float magnitude, int duration, bool horizontal, bool vertical) {
  BattleServices::Shake(world, magnitude, duration, horizontal, vertical);
}

void BeginFight(EnemyObject& boss, CommonMultiPartsEnemy::State& stage) {
  // The stage moves on even for a boss killed during its entrance, so EntranceDone then returns
  // true for it; only the life state below is guarded. The entry talk starts in that case too.
  stage = CommonMultiPartsEnemy::State::CONTROLLABLE;
  if (boss.state == EnemyObject::EnemyObjectState::APPEAR)
    boss.state = EnemyObject::EnemyObjectState::CONTROLABLE;
  EntryTalk(boss);
}

void SetHigh(EnemyObject& boss, float h) {
  boss.high = h;
  // The node's x and z are set to 0 as well, so an offset on those axes does not survive this
  // call.
  PlaceNode(boss.higher_position, {0, h, 0});
}

float CurveAt(const engine::Component& owner, const engine::Curve& curve, const char* name, int count,
              int steps, bool& warned) {
  // Count 15 of 60 steps reads the curve at 0.25.
  return enemy_kind::EvaluateCurve(owner, curve, name, Ratio(count, steps), warned);
}

int IntervalAtLeastOne(const engine::Component& owner, int interval, const char* name, bool& warned) {
  if (interval > 0) return interval;
  // The flag belongs to the caller. Two intervals sharing one flag would log only the first bad
  // value, though both would still read as 1.
  if (!warned) {
    warned = true;
    owner.world().log().Warning("'" + owner.object().Path() + "': " + name + " " + std::to_string(interval) +
                                " reads as 1");
  }
  return 1;
}

}  // namespace game::boss_kit
