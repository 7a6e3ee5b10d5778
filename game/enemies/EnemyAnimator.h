#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/SpriteTrack.h"

namespace game {

class EnemyAnimeController;

// One walking enemy's sprite animation (one direction's walk, or an extra one) under its
// EnemyAnimeController. The track itself (steps, looping, the sprite for a count) is SpriteTrack's.
class EnemyAnimator : public SpriteTrack {
 public:
  static void Describe(engine::TypeBuilder<EnemyAnimator>& t);
  void SetParent(EnemyAnimeController* controller);
  EnemyAnimeController* Controller() const;

 protected:
  void ShowSprite(int frame, const std::string& name) override;

 private:
  engine::Ref<EnemyAnimeController> controller_;
};

}  // namespace game
