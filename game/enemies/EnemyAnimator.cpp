/*
 * Hands each sprite change of the track to the controller given in SetParent; when that controller
 * is unset or gone, the change is dropped and nothing is drawn.
 */
#include "game/enemies/EnemyAnimator.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game {

void EnemyAnimator::SetParent(EnemyAnimeController* controller) { controller_.Reset(controller); }

EnemyAnimeController* EnemyAnimator::Controller() const { return controller_.Get(); }

void EnemyAnimator::ShowSprite(int frame, const std::string& name) {
  if (EnemyAnimeController* c = controller_.Get()) c->UpdateSprite(frame, name);
}

void EnemyAnimator::Describe(engine::TypeBuilder<EnemyAnimator>& t) { t.Base<SpriteTrack>(); }

}  // namespace game
