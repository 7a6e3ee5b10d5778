#include "game/enemies/EnemyLifeGaugeBase.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/EnemyObject.h"

namespace game {

namespace {

// A share of the maximum as a bar fill; an enemy with no maximum shows an
// empty bar rather than a division by zero.
float Fill(int value, int max) {
  if (max <= 0) return 0.0f;
  return static_cast<float>(value) / static_cast<float>(max);
}

}  // namespace

EnemyObject* EnemyLifeGaugeBase::Enemy() const { return enemy_.Get(); }

engine::SceneObject* EnemyLifeGaugeBase::ScaleNode() {
  engine::SceneObject* node = scale_root.Get();
  return node != nullptr ? node : &object();
}

void EnemyLifeGaugeBase::Begin(EnemyObject* enemy) {
  enemy_ = engine::Ref<EnemyObject>(enemy);
  state_ = State::Active;
  object().SetActive(true);
  SetVisible(true);
  engine::SceneObject* node = ScaleNode();
  auto& tweens = engine::TweenSystem::Of(world());
  // A recycled gauge may still hold its shrink; the grow-in replaces it.
  tweens.KillByTarget(node);
  node->SetLocalScale({0, 0, 0});
  tweens.Scale(node, {1, 1, 1}, kShowSeconds).SetLink(&object());
  hp_ = prev_hp_ = enemy != nullptr ? enemy->HP : 0;
}

void EnemyLifeGaugeBase::OnRecover() {
  if (state_ != State::Active) return;
  const EnemyObject* enemy = enemy_.Get();
  if (enemy == nullptr) return;
  prev_hp_ = hp_ = enemy->HP;
  updateGauge();
}

void EnemyLifeGaugeBase::OnDamage() {
  if (state_ != State::Active) return;
  const EnemyObject* enemy = enemy_.Get();
  if (enemy == nullptr) return;
  prev_hp_ = hp_;
  hp_ = enemy->HP;
  updateGauge();
}

void EnemyLifeGaugeBase::updateGauge() {
  const EnemyObject* enemy = enemy_.Get();
  const int max = enemy != nullptr ? enemy->HPMax : 0;
  if (engine::Image* bar = life_gauge.Get()) bar->SetFillAmount(Fill(hp_, max));
  if (engine::Image* bar = life_gauge_damage.Get()) {
    bar->SetFillAmount(Fill(prev_hp_, max));
    bar->color.a = 1.0f;
  }
  if (sequence_hp_ != 0) StopRoutine(sequence_hp_);
  sequence_hp_ = 0;
  sequence_hp_ = StartRoutine(DamageFade());
}

engine::Routine EnemyLifeGaugeBase::DamageFade() {
  float alpha = 1.0f;
  co_await engine::Seconds(kDamageHoldSeconds);
  // In floats the 25th step goes just under 0 and is clamped: 25 frames.
  while (alpha > 0.0f) {
    alpha = std::max(0.0f, alpha - kDamageFadeStep);
    if (engine::Image* bar = life_gauge_damage.Get()) bar->color.a = alpha;
    co_await engine::NextFrame();
  }
  sequence_hp_ = 0;
}

void EnemyLifeGaugeBase::OnDead() {
  if (state_ != State::Active) return;
  state_ = State::Dead;
  engine::SceneObject* node = ScaleNode();
  auto& tweens = engine::TweenSystem::Of(world());
  tweens.KillByTarget(node);
  engine::Ref<EnemyLifeGaugeBase> self(this);
  tweens.Scale(node, {0, 0, 0}, kDeadShrinkSeconds)
      .SetDelay(kDeadWaitSeconds)
      .SetLink(&object())
      .OnComplete([self] {
        if (EnemyLifeGaugeBase* g = self.Get()) g->FinishDead();
      });
}

void EnemyLifeGaugeBase::FinishDead() {
  if (state_ != State::Dead) return;
  state_ = State::None;
  enemy_.Reset();
  if (sequence_hp_ != 0) StopRoutine(sequence_hp_);
  sequence_hp_ = 0;
  if (EnemyLifeGaugeFactory* factory = EnemyLifeGaugeFactory::Instance(world())) factory->Recycle(this);
  object().SetActive(false);
}

void EnemyLifeGaugeBase::Update() {
  // The enemy's object went away without Dead or Vanish (a kind destroyed
  // it, the field was cleared): the gauge would otherwise stand for ever.
  if (state_ == State::Active && !enemy_) OnDead();
}

void EnemyLifeGaugeBase::Describe(engine::TypeBuilder<EnemyLifeGaugeBase>& t) {
  using T = EnemyLifeGaugeBase;
  t.Field("is_boss", &T::is_boss)
      .Field("life_gauge", &T::life_gauge)
      .Field("life_gauge_damage", &T::life_gauge_damage)
      .Field("scale_root", &T::scale_root);
}

}  // namespace game
