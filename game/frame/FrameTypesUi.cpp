#include "engine/reflect/TypeRegistry.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_Mini.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/dialogs/LicenseDialog.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/frame/icons/BattleCardIcon.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/ItemIconCommonBase.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/QuestBannerIcon.h"
#include "game/frame/icons/TsukaimaBannerIcon.h"
#include "game/frame/icons/TsukaimaBattleIcon.h"
#include "game/frame/icons/TsukaimaIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/frame/icons/WorldBGIcon.h"
#include "game/frame/icons/WorldBannerIcon.h"

namespace game {

void RegisterFrameIconAndDialogTypes(engine::TypeRegistry& types) {
  types.Add<ItemIcon>("ItemIcon");
  types.Add<ItemIconCommonBase>("ItemIconCommonBase");
  types.Add<MonsterIcon>("MonsterIcon");
  types.Add<TsukaimaIcon>("TsukaimaIcon");
  types.Add<TsukaimaBannerIcon>("TsukaimaBannerIcon");
  types.Add<TsukaimaBattleIcon>("TsukaimaBattleIcon");
  types.Add<BattleCardIcon>("BattleCardIcon");
  types.Add<AreaIcon>("AreaIcon");
  types.Add<QuestBannerIcon>("QuestBannerIcon");
  types.Add<WorldBannerIcon>("WorldBannerIcon");
  types.Add<WorldBGIcon>("WorldBGIcon");
  types.Add<TypeIcon>("TypeIcon");
  types.Add<DialogRoot>("DialogRoot");
  types.Add<Dialog_Mini>("Dialog_Mini");
  types.Add<Dialog_OK>("Dialog_OK");
  types.Add<Dialog_YesNo>("Dialog_YesNo");
  types.Add<RewardDialog>("RewardDialog");
  types.Add<LicenseDialog>("LicenseDialog");
  types.Add<WantedDialog>("WantedDialog");
  types.Add<DialogCreater_Mini>("DialogCreater_Mini");
  types.Add<DialogCreater_OK>("DialogCreater_OK");
  types.Add<DialogCreater_YesNo>("DialogCreater_YesNo");
}

}  // namespace game
