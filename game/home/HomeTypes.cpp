/*
 * Hands the home's component classes to the type registry under string names. The strings are
 * written by hand, so renaming a class leaves its registered name unchanged until the string here
 * is edited too.
 */
#include "game/home/HomeTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/home/ConfigWindow.h"
#include "game/home/Scene_HomeMenu.h"
#include "game/home/presents/PresentBadge.h"
#include "game/home/presents/PresentListGetter.h"
#include "game/home/presents/PresentListItem.h"
#include "game/home/presents/PresentWindow.h"

namespace game {

void RegisterHomeTypes(engine::TypeRegistry& types) {
  types.Add<Scene_HomeMenu>("Scene_HomeMenu");
  types.Add<ConfigWindow>("ConfigWindow");
  types.Add<PresentListGetter>("PresentListGetter");
  types.Add<PresentBadge>("PresentBadge");
  types.Add<PresentWindow>("PresentWindow");
  types.Add<PresentListItem>("PresentListItem");
}

}  // namespace game
