/*
 * Copies the owner's shadow point and scale to the shadow's own nodes, at once when Follow is
 * called and again in each LateUpdate, through a reference that may outlast the owner.
 */
#include "game/battle/effects/BattleShadow.h"

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

void BattleShadow::SetBattleObj(BattleObject* owner) { parent_.Reset(owner); }

BattleObject* BattleShadow::Parent() const { return parent_.Get(); }

void BattleShadow::End() {
  // The object lives on until the frame ends, so the owner is dropped first and a LateUpdate still
  // to come moves nothing.
  parent_.Reset();
  world().Destroy(&object());
}

void BattleShadow::SetAlpha(float alpha) {
  // White leaves the sprite's own colours unchanged, so only the transparency varies.
  if (engine::SpriteRenderer* s = sprite.Get()) s->color = {1, 1, 1, alpha};
}

void BattleShadow::Follow() {
  const BattleObject* owner = parent_.Get();
  if (owner == nullptr) return;
  if (engine::SceneObject* g = global_position.Get()) g->SetLocalPosition(owner->GetShadowPosition());
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale(owner->GetScale());
}

void BattleShadow::LateUpdate() { Follow(); }

void BattleShadow::Describe(engine::TypeBuilder<BattleShadow>& t) {
  t.Field("id", &BattleShadow::id)
      .Field("sprite", &BattleShadow::sprite)
      .Field("global_position", &BattleShadow::global_position)
      .Field("scale", &BattleShadow::scale);
}

}  // namespace game
