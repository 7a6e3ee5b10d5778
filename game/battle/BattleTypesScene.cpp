#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/bullets/BulletAnimator.h"
#include "game/battle/bullets/BulletAnimeController.h"
#include "game/battle/map/BattleMapBulletCreater.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapCustomController.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/battle/map/CreditCharacterObj.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleExpOrbObject.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleJewelObject.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/battle/pickups/BattleTreasureBoxObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "game/frame/dialogs/DialogCreater.h"

namespace game {

void RegisterBattleSceneTypes(engine::TypeRegistry& types) {
  types.Add<Scene_Battle>("Scene_Battle");
  types.Add<BattleMapBulletCreater>("BattleMapBulletCreater");
  types.Add<BattleMapController>("BattleMapController");
  types.Add<BattleMapCustomController>("BattleMapCustomController");
  types.Add<BattleMapCustomController00002001>("BattleMapCustomController00002001");
  types.Add<BattleMapCustomController00010510>("BattleMapCustomController00010510");
  types.Add<BattleMapCustomController00011205>("BattleMapCustomController00011205");
  types.Add<CreditCharacterObj>("CreditCharacterObj");
  types.Add<BattleMapManager>("BattleMapManager");
  RegisterBattleFamiliarAndPanelTypes(types);
  types.Add<BattleExpOrbFactory>("BattleExpOrbFactory");
  types.Add<BattleExpOrbObject>("BattleExpOrbObject");
  types.Add<BattleJewelFactory>("BattleJewelFactory");
  types.Add<BattleJewelObject>("BattleJewelObject");
  types.Add<BattleTreasureBoxFactory>("BattleTreasureBoxFactory");
  types.Add<BattleTreasureBoxObject>("BattleTreasureBoxObject");
  types.Add<BulletAnimeController>("BulletAnimeController");
  types.Add<BulletAnimator>("BulletAnimator");
  types.Add<SpriteAtlasLoader>("SpriteAtlasLoader");
}

}  // namespace game
