#include "game/frame/IPhoneXNotch.h"

#include "engine/core/SceneObject.h"

namespace game {

void IPhoneXNotch::Awake() { object().SetActive(false); }

}  // namespace game
