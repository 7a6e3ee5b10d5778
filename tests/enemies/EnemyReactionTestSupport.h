#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/support/game/AreaBattle.h"

namespace kind_test {

constexpr int kSwordAttack = 1000;    // the familiar's sword slash
constexpr int kBlazeAttack = 200101;  // a fire-element attack of the familiar

// Runs until the enemy has made its entrance.
inline bool UntilControlable(AreaBattle& b, game::EnemyObject* e) {
  return b.world->RunUntil([&] { return e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE; }, 120);
}

// A bullet of the familiar's attack made on the enemy's first collision
// circle; it starts in the next frame, and a hit pass after that decides the hit.
inline void Shoot(AreaBattle& b, game::EnemyObject* e, int attack_id) {
  const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
  game::BulletFactory::Instance(*b.world)->Create(attack_id, p.x, p.y, 0, b.familiar, nullptr, 0);
}

// A sword hit on an enemy whose stun gauge is down to its last point: the
// hit pass stuns it. Its HP is raised so the hit cannot kill it.
inline void StunByHit(AreaBattle& b, game::EnemyObject* e) {
  e->HP = 1000000;
  e->SP = 1;
  Shoot(b, e, kSwordAttack);
  EXPECT_TRUE(b.world->RunUntil([&] { return e->state == game::EnemyObject::EnemyObjectState::STUN; }, 5));
}

// Runs through the rest of a stun.
inline void UntilStunEnds(AreaBattle& b, game::EnemyObject* e) {
  EXPECT_TRUE(b.world->RunUntil([&] { return e->state != game::EnemyObject::EnemyObjectState::STUN; }, 200));
}

// Whether the battle's sound throttle has played the id. Its wall clock is
// the test World's manual one, which stands still, so an id once played
// stays listed: a test reads it false before the act and true after.
inline bool Sounded(AreaBattle& b, int sound_id) {
  const game::MainGameSE* se = game::MainGameSE::Instance(*b.world);
  return se != nullptr && se->IsPlayedRecently(sound_id);
}

// The extra clip of the walker's controller playing now, -1 for another one.
inline int OtherClip(const game::CommonEnemy* e) {
  const game::EnemyAnimeController* a = e->anime_controller.Get();
  if (a == nullptr || a->Playing() == nullptr) return -1;
  for (std::size_t i = 0; i < a->anime_other.size(); ++i)
    if (a->anime_other[i].Get() == a->Playing()) return static_cast<int>(i);
  return -1;
}

// Lines of the test World's log that contain text.
inline int LogLines(AreaBattle& b, std::string_view text) {
  int n = 0;
  for (const auto& e : b.world.log.Entries()) n += e.line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace kind_test
