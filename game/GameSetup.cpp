#include "game/GameSetup.h"

#include "engine/EngineTypes.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "game/battle/BattleTypes.h"
#include "game/bosses/BossTypes.h"
#include "game/data/MasterAccess.h"
#include "game/enemies/EnemyTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/home/HomeTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/story/StoryTypes.h"
#include "game/title/TitleTypes.h"
#include "game/tutorial/TutorialTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
  engine::RegisterEngineTypes(types);
  RegisterFrameTypes(types);
  RegisterBattleTypes(types);
  RegisterEnemyTypes(types);
  RegisterBossTypes(types);
  RegisterStoryTypes(types);
  RegisterMenusTypes(types);
  RegisterTitleTypes(types);
  RegisterTutorialTypes(types);
  RegisterHomeTypes(types);
}

bool SetupGameWorld(engine::World& world, const std::vector<std::string>& overrides, bool read_tables_ahead) {
  bool ok = true;
  std::string error;
  if (!world.settings().LoadFile(world.resources().Root() / "settings.json", &error)) {
    world.log().Error("settings: " + error);
    ok = false;
  }
  const auto user = world.files().PersistentDir() / "settings.json";
  std::error_code ec;
  if (std::filesystem::exists(user, ec) && !world.settings().LoadFile(user, &error)) {
    world.log().Error("user settings: " + error);
    ok = false;
  }
  for (const auto& o : overrides) {
    if (!world.settings().ApplyOverride(o, &error)) {
      world.log().Error("setting override refused: " + error);
      ok = false;
    }
  }
  if (read_tables_ahead) MasterAccess(world).ReadBuiltInTablesAhead();
  RegisterGameTypes(world.types());
  return ok;
}

}  // namespace game
