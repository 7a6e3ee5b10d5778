#include "game/enemies/BattleMagicCircle.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"

namespace game {

engine::SceneObject* BattleMagicCircle::ScaleNode() {
  engine::SceneObject* node = scale_root.Get();
  return node != nullptr ? node : &object();
}

void BattleMagicCircle::Init(float x, float y, BattleMagicCircleFactory::CircleType type,
                             const MstBattleEnemyTable& row, int delay) {
  circle_type = type;
  object().SetLocalPosition({x, y, object().LocalPosition().z});
  state_ = State::Active;
  object().SetActive(true);
  is_end_ = false;
  table_ = row;
  delay_frame_ = delay;
  create_count_ = 0;
  force_end_ = false;
  frame_count_ = 0;
  interval_steps_ = static_cast<int>(row.interval * 60);
  // With no step between two enemies the step test would find only the
  // first one, and the portal would wait for the others for ever.
  if (interval_steps_ == 0 && row.create_length > 1) {
    interval_steps_ = 1;
    if (BattleMagicCircleFactory* factory = BattleMagicCircleFactory::Instance(world()))
      factory->ReportShortInterval(row);
  }
  BattleObject::PlayBattleSE(world(), kSoundPortal);
  engine::SceneObject* node = ScaleNode();
  auto& tweens = engine::TweenSystem::Of(world());
  tweens.KillByTarget(node);
  node->SetLocalScale({0, 0, 0});
  tweens.Scale(node, {1, 1, 1}, kOpenSeconds);
  world().log().Info("BattleMagicCircle: row " + std::to_string(row.mst_id) + " opens at tile (" +
                     std::to_string(row.pos_x) + ", " + std::to_string(row.pos_y) + "): enemy " +
                     std::to_string(row.enemy_id) + " x " + std::to_string(row.create_length));
}

void BattleMagicCircle::FixedUpdate() {
  if (state_ != State::Active) return;
  if (!BattleObject::IsBattleControlable(world())) return;
  const std::int64_t step = world().time().fixed_step_count;
  if (counted_step_ == step) return;
  counted_step_ = step;
  if (force_end_) {
    End();
  } else if (GetIsCreateTiming()) {
    CreateEnemy();
    ++create_count_;
  }
  if (create_count_ < table_.create_length)
    ++frame_count_;
  else
    End();
}

bool BattleMagicCircle::GetIsCreateTiming() {
  if (is_end_ || frame_count_ < delay_frame_) return false;
  if (create_count_ < table_.create_length) {
    const int d = frame_count_ - delay_frame_;
    // A count modulo 0 is the count itself: an interval of 0 acts on 0 only.
    return interval_steps_ == 0 ? d == 0 : d % interval_steps_ == 0;
  }
  is_end_ = true;
  End();
  return false;
}

void BattleMagicCircle::CreateEnemy() {
  EnemyTableManager* table = EnemyTableManager::Instance(world());
  EnemyObject* source = table != nullptr ? table->GetPoolEnemy(table_.enemy_id) : nullptr;
  EnemyFactory* factory = EnemyFactory::Instance(world());
  // A template that never arrived creates nothing; the portal still counts
  // the enemy so that it closes after the row's number.
  if (source == nullptr || factory == nullptr) {
    if (BattleMagicCircleFactory* circles = BattleMagicCircleFactory::Instance(world()))
      circles->ReportMissingTemplate(table_.enemy_id);
    return;
  }
  factory->Create(table_, source, create_count_);
}

void BattleMagicCircle::End() {
  if (state_ != State::Active) return;
  state_ = State::End;
  BattleObject::PlayBattleSE(world(), kSoundPortal);
  engine::SceneObject* node = ScaleNode();
  auto& tweens = engine::TweenSystem::Of(world());
  tweens.KillByTarget(node);
  engine::Ref<BattleMagicCircle> self(this);
  tweens.Scale(node, {0, 0, 0}, kCloseSeconds)
      .SetDelay(kCloseWaitSeconds)
      .SetLink(&object())
      .OnComplete([self] {
        if (BattleMagicCircle* c = self.Get()) c->FinishClose();
      });
}

void BattleMagicCircle::FinishClose() {
  if (state_ != State::End) return;
  state_ = State::None;
  object().SetActive(false);
  if (BattleMagicCircleFactory* factory = BattleMagicCircleFactory::Instance(world())) factory->Recycle(this);
}

void BattleMagicCircle::Describe(engine::TypeBuilder<BattleMagicCircle>& t) {
  t.Field("circle_type", &BattleMagicCircle::circle_type).Field("scale_root", &BattleMagicCircle::scale_root);
}

}  // namespace game
