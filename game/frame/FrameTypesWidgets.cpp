#include "engine/reflect/TypeRegistry.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/widgets/AutoDestroy.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/widgets/HoldableButton.h"
#include "game/frame/widgets/LongPushButton.h"
#include "game/frame/widgets/OutGameButton.h"
#include "game/frame/widgets/SyncButtonPressedColorBehaviour.h"
#include "game/frame/widgets/TabButton.h"
#include "game/frame/widgets/TapEffect.h"
#include "game/frame/widgets/UserIDText.h"

namespace game {

void RegisterFrameWidgetTypes(engine::TypeRegistry& types) {
  types.Add<OutGameButton>("OutGameButton");
  types.Add<SyncButtonPressedColorBehaviour>("SyncButtonPressedColorBehaviour");
  types.Add<LongPushButton>("LongPushButton");
  types.Add<HoldableButton>("HoldableButton");
  types.Add<TabButton>("TabButton");
  types.Add<TabButtonGroup>("TabButtonGroup");
  types.Add<TapEffect>("TapEffect");
  types.Add<CommonHeader>("CommonHeader");
  types.Add<UserIDText>("UserIDText");
  types.Add<AutoDestroy>("AutoDestroy");
}

}  // namespace game
