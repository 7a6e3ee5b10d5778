/*
 * Fills in a boss gauge, places it in the stack and keeps the count of occupied places. Init
 * writes the texts, starts the base gauge on the enemy and takes the next place from the count
 * held by EnemyLifeGaugeFactory; FinishDead gives one back. That count is shared between gauges,
 * so each Init needs its matching FinishDead.
 */
#include "game/enemies/BossLifeGauge.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void BossLifeGauge::Init(EnemyObject* enemy) {
  const MstEnemy* row = enemy != nullptr ? enemy->MstEnemyRow() : nullptr;
  if (engine::Text* t = name.Get()) t->text = row != nullptr ? row->name : std::string();
  if (engine::Text* t = level.Get())
    t->text = "Lv." + std::to_string(enemy != nullptr ? enemy->level_total : 0);
  Begin(enemy);
  updateGauge();
  EnemyLifeGaugeFactory* factory = EnemyLifeGaugeFactory::Instance(world());
  const float base_y =
      factory != nullptr ? factory->default_boss_gauge_y : EnemyLifeGaugeFactory::kDefaultBossGaugeY;
  const float height =
      factory != nullptr ? factory->boss_gauge_height : EnemyLifeGaugeFactory::kBossGaugeHeight;
  const int count = factory != nullptr ? factory->boss_gauge_count : 0;
  // The count is read before it rises, so the first gauge sits at the base: with base 100 and
  // height 20, counts 0, 1 and 2 give y 100, 120 and 140.
  object().SetLocalPosition({0, base_y + static_cast<float>(count) * height, object().LocalPosition().z});
  if (factory != nullptr) ++factory->boss_gauge_count;
}

void BossLifeGauge::SetVisible(bool visible) {
  const float s = visible ? 1.0f : 0.0f;
  ScaleNode()->SetLocalScale({s, s, s});
}

void BossLifeGauge::FinishDead() {
  // Outside Dead nothing is given back, so a stray call cannot lower the count.
  if (state_ != State::Dead) return;
  EnemyLifeGaugeBase::FinishDead();
  if (EnemyLifeGaugeFactory* factory = EnemyLifeGaugeFactory::Instance(world()))
    factory->boss_gauge_count = factory->boss_gauge_count > 0 ? factory->boss_gauge_count - 1 : 0;
}

void BossLifeGauge::Describe(engine::TypeBuilder<BossLifeGauge>& t) {
  t.Base<EnemyLifeGaugeBase>().Field("name", &BossLifeGauge::name).Field("level", &BossLifeGauge::level);
}

}  // namespace game
