/*
 * Ties a sprite track to the controller that shows its pictures: each ShowSprite call on the track
 * goes on to UpdateSprite, and is dropped while no controller is set.
 */
#include "game/battle/bullets/BulletAnimator.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletAnimeController.h"

namespace game {

void BulletAnimator::SetParent(BulletAnimeController* controller) { controller_.Reset(controller); }

BulletAnimeController* BulletAnimator::Controller() const { return controller_.Get(); }

void BulletAnimator::ShowSprite(int frame, const std::string& name) {
  if (BulletAnimeController* c = controller_.Get()) c->UpdateSprite(frame, name);
}

void BulletAnimator::Describe(engine::TypeBuilder<BulletAnimator>& t) { t.Base<SpriteTrack>(); }

}  // namespace game
