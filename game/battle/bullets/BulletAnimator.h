#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/SpriteTrack.h"

namespace game {

class BulletAnimeController;

// One picture track of a bullet or a pickup under its BulletAnimeController.
// The track itself (steps, looping, the sprite for a count) is SpriteTrack's.
class BulletAnimator : public SpriteTrack {
 public:
  static void Describe(engine::TypeBuilder<BulletAnimator>& t);
  void SetParent(BulletAnimeController* controller);
  BulletAnimeController* Controller() const;

 protected:
  void ShowSprite(int frame, const std::string& name) override;

 private:
  engine::Ref<BulletAnimeController> controller_;
};

}  // namespace game
