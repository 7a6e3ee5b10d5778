#include "game/battle/bullets/ShieldBullet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleCharObject.h"

namespace game {

void ShieldBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                        BattleObject* follow, std::int64_t forced_id) {
  shield_state_ = ShieldState::Active;
  if (author != nullptr)
    author->shield.Reset(this);
  else
    world().log().Error("ShieldBullet '" + object().name() + "': attack " + std::to_string(attack_id) +
                        " was raised without an author; it shields no one");
  BulletObject::Init(px, py, phigh, attack_id, author, follow, forced_id);
}

void ShieldBullet::update() {
  BattleCharObject* author = Author();
  switch (shield_state_) {
    case ShieldState::End:
      // A shield raised since by the same author stays registered.
      if (author != nullptr && author->shield.Get() == this) author->shield.Reset(nullptr);
      state = BulletObjectState::END;
      shield_state_ = ShieldState::None;
      break;
    case ShieldState::Active:
      state = BulletObjectState::CONTROLABLE;
      break;
    default:
      break;
  }
  if (author != nullptr) {
    x = author->x;
    y = author->y + kAboveAuthor;
  }
}

void ShieldBullet::EndShield() {
  if (shield_state_ == ShieldState::Active) shield_state_ = ShieldState::End;
}

void ShieldBullet::Describe(engine::TypeBuilder<ShieldBullet>& t) { t.Base<BulletObject>(); }

}  // namespace game
