#include "game/enemies/BattleEnemyName.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void BattleEnemyName::Init(const EnemyObject& enemy) {
  x = enemy.x;
  y = enemy.y;
  mst_id = enemy.mst_id;
  level = enemy.level_total;
  state_ = State::Active;
  if (engine::Text* t = name.Get()) {
    const MstEnemy* row = enemy.MstEnemyRow();
    t->text = (row != nullptr ? row->name : std::string()) + " Lv." + std::to_string(level);
    t->color = engine::Color{1, 1, 1, 1};
  }
  object().SetLocalPosition({x, y, object().LocalPosition().z});
  engine::TweenAnimation* anim = tween.Get();
  engine::Tween* running = anim != nullptr ? anim->tween() : nullptr;
  if (running == nullptr) {
    world().log().Error("BattleEnemyName: object '" + object().Path() +
                        "': the label has no animation that can play (none, or killed at its end); "
                        "it ends at once");
    OnEnd();
    return;
  }
  anim->Restart();
}

bool BattleEnemyName::IsSame(const EnemyObject& enemy) const {
  return x == enemy.x && y == enemy.y && mst_id == enemy.mst_id && level == enemy.level_total;
}

void BattleEnemyName::OnEnd() {
  if (state_ != State::Active) return;
  state_ = State::End;
  if (BattleEnemyNameFactory* factory = BattleEnemyNameFactory::Instance(world())) factory->Recycle(this);
  object().SetActive(false);
}

void BattleEnemyName::Describe(engine::TypeBuilder<BattleEnemyName>& t) {
  using T = BattleEnemyName;
  t.Field("name", &T::name).Field("tween", &T::tween).Action("OnEnd", &T::OnEnd);
}

}  // namespace game
