/*
 * Starts and ends an orb's flight; the steps between are counted by the base class. The factory
 * calls Init on a pooled or newly cloned orb, then FixedUpdate asks RootMove for the parent to fly
 * under and calls Arrive once the last flight step has passed.
 */
#include "game/battle/pickups/BattleExpOrbObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/frame/sound/Snd.h"

namespace game {

void BattleExpOrbObject::Init(engine::Vec3 start, engine::Vec3 destination) {
  Begin(start, destination);
  if (BulletAnimeController* anime = anime_controller.Get()) anime->Play(true);
}

engine::SceneObject* BattleExpOrbObject::RootMove() const {
  BattleExpOrbFactory* factory = BattleExpOrbFactory::Instance(world());
  return factory != nullptr ? factory->RootMove() : nullptr;
}

void BattleExpOrbObject::Arrive() {
  engine::World& w = world();
  Snd::Play(w, kSoundArrive, Snd::CH::EXP);
  // FixedUpdate does nothing in End, so the orb is credited once and rests until Init starts it
  // again.
  state = State::End;
  if (BattleExpOrbFactory* factory = BattleExpOrbFactory::Instance(w)) factory->Recycle(this);
  if (BattlePlayerController* player = CurrentPlayer()) player->AddExp(get_exp);
  object().SetActive(false);
}

void BattleExpOrbObject::Describe(engine::TypeBuilder<BattleExpOrbObject>& t) {
  t.Base<BattlePickupObject>()
      .Field("get_exp", &BattleExpOrbObject::get_exp)
      .Field("anime_controller", &BattleExpOrbObject::anime_controller);
}

}  // namespace game
