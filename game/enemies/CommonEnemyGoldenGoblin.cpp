/*
 * Runs a walker that counts its successful finds and flees when they reach a limit.
 * updateMoveStart() does the counting and calls Escape(), which sets is_vanish_, and that flag
 * then blocks both update() and updateMove(). The shrink runs on as a tween, whose completion
 * calls Vanish(). A real defeat goes through OnDead() instead and sets a flag in GlobalData.
 */
#include "game/enemies/CommonEnemyGoldenGoblin.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/GlobalData.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyGoldenGoblin::initializeCommonEnemy() {
  CommonEnemy::initializeCommonEnemy();
  is_vanish_ = false;
  find_count_ = 0;
  PlayBattleSE(world(), kSoundArrive);
  if (effect_bullet_id != 0) enemy_kind::QueueBullet(world(), effect_bullet_id, x, y, 0, nullptr, nullptr);
}

void CommonEnemyGoldenGoblin::update() {
  if (!is_vanish_) CommonEnemy::update();
}

void CommonEnemyGoldenGoblin::updateMoveStart() {
  // The short circuit raises the count on a successful find alone. With a limit of 10, nine finds
  // still step on and the tenth escapes.
  if (FindLottery() && ++find_count_ >= vanish_find_count) {
    Escape();
    return;
  }
  StartNextTile();
}

void CommonEnemyGoldenGoblin::updateMove() {
  if (!is_vanish_) CommonEnemy::updateMove();
}

void CommonEnemyGoldenGoblin::Escape() {
  is_vanish_ = true;
  is_muteki_ = true;
  PlayBattleSE(world(), kSoundEscape);
  if (effect_bullet_id != 0) enemy_kind::QueueBullet(world(), effect_bullet_id, x, y, 0, nullptr, nullptr);
  // The callback can run half a second later, so it holds a Ref and checks it instead of keeping a
  // bare this.
  engine::Ref<CommonEnemyGoldenGoblin> self(this);
  auto gone = [self] {
    CommonEnemyGoldenGoblin* e = self.Get();
    // Ended meanwhile (the battle cleared it) stays as it is.
    if (e != nullptr && e->IsNotDead()) e->Vanish();
  };
  engine::SceneObject* node = scale.Get();
  // Without a node to shrink no tween would ever complete, so the goblin vanishes at once.
  if (node == nullptr) {
    gone();
    return;
  }
  auto& tweens = engine::TweenSystem::Of(world());
  // Ends tweens already running on the node, which would otherwise compete with the shrink over
  // its scale.
  tweens.KillByTarget(node);
  tweens.Scale(node, {0, 0, 0}, kEscapeSeconds).SetLink(node).OnComplete(gone);
}

void CommonEnemyGoldenGoblin::OnDead() {
  CommonEnemy::OnDead();
  world().State<GlobalData>().IsDefeatSpEnemy = true;
}

void CommonEnemyGoldenGoblin::Describe(engine::TypeBuilder<CommonEnemyGoldenGoblin>& t) {
  using T = CommonEnemyGoldenGoblin;
  t.Base<CommonEnemy>()
      .Field("vanish_find_count", &T::vanish_find_count)
      .Field("effect_bullet_id", &T::effect_bullet_id);
}

}  // namespace game
