#include "engine/reflect/TypeRegistry.h"
#include "game/battle/BattleTypesParts.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/BattleTsukaimaView.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattleBanner.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/hud/BattleTutorialWindow.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/PauseDialog.h"

namespace game {

void RegisterBattleFamiliarAndPanelTypes(engine::TypeRegistry& types) {
  types.Add<BattleTsukaimaObject>("BattleTsukaimaObject");
  types.Add<BattleTsukaimaManager>("BattleTsukaimaManager");
  types.Add<TsukaimaAnimator>("TsukaimaAnimator");
  types.Add<BattleTsukaimaView>("BattleTsukaimaView");
  types.Add<BattlePlayerController>("BattlePlayerController");
  types.Add<BattleResultController>("BattleResultController");
  types.Add<BattleContinueController>("BattleContinueController");
  types.Add<PauseDialog>("PauseDialog");
  types.Add<BattleAreaInfoView>("BattleAreaInfoView");
  types.Add<BattleBanner>("BattleBanner");
  types.Add<BattlePopup>("BattlePopup");
  types.Add<BattlePopupManager>("BattlePopupManager");
  types.Add<BattleShakeController>("BattleShakeController");
  types.Add<BattleTutorialWindow>("BattleTutorialWindow");
}

}  // namespace game
