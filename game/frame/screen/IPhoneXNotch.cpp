#include "game/frame/screen/IPhoneXNotch.h"

#include "engine/core/SceneObject.h"

namespace game {

void IPhoneXNotch::Awake() { object().SetActive(false); }

}  // namespace game
