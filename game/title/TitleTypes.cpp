#include "game/title/TitleTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/title/Scene_Title.h"
#include "game/title/SignUpWindow.h"

namespace game {

void RegisterTitleTypes(engine::TypeRegistry& types) {
  types.Add<Scene_Title>("Scene_Title");
  types.Add<SignUpWindow>("SignUpWindow");
}

}  // namespace game
