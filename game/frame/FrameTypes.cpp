#include "game/frame/FrameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterDownloader.h"
#include "game/frame/AttributionInitializer.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/Fader.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/ParamCurve.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/Scene_Init.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/frame/bundles/VYRAssetBundleManager.h"
#include "game/frame/screen/CanvasScalerManager.h"
#include "game/frame/screen/DisaableOnOffline.h"
#include "game/frame/screen/DisactiveOnTutorial.h"
#include "game/frame/screen/IPhoneXNotch.h"
#include "game/frame/screen/ObjectScaleCorrector.h"
#include "game/frame/screen/SafeAreaCorrector.h"
#include "game/frame/sound/ActiveSound.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/BGMFader.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/SEPlayer.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/frame/widgets/AutoDestroy.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/widgets/HoldableButton.h"
#include "game/frame/widgets/LongPushButton.h"
#include "game/frame/widgets/OutGameButton.h"
#include "game/frame/widgets/SyncButtonPressedColorBehaviour.h"
#include "game/frame/widgets/TabButton.h"
#include "game/frame/widgets/TapEffect.h"
#include "game/frame/widgets/UserIDText.h"
#include "game/net/ConnectionView.h"

namespace game {

void RegisterFrameTypes(engine::TypeRegistry& types) {
  types.Add<SceneControl>("SceneControl");
  types.Add<Scene_Init>("Scene_Init");
  types.Add<Fader>("Fader");
  types.Add<ParamCurve>("ParamCurve");
  types.Add<CriticalErrorManager>("CriticalErrorManager");
  types.Add<ConnectionView>("ConnectionView");
  types.Add<MasterDownloader>("MasterDownloader");
  types.Add<Snd>("Snd");
  types.Add<MainGameSE>("MainGameSE");
  types.Add<SEPlayer>("SEPlayer");
  types.Add<BGMFader>("BGMFader");
  types.Add<StaticBGM>("StaticBGM");
  types.Add<ActiveSound>("ActiveSound");
  types.Add<ActiveSoundGame>("ActiveSoundGame");
  types.Add<PrefabFactory>("PrefabFactory");
  RegisterFrameIconAndDialogTypes(types);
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
  types.Add<SafeAreaCorrector>("SafeAreaCorrector");
  types.Add<ObjectScaleCorrector>("ObjectScaleCorrector");
  types.Add<CanvasScalerManager>("CanvasScalerManager");
  types.Add<IPhoneXNotch>("IPhoneXNotch");
  types.Add<DisaableOnOffline>("DisaableOnOffline");
  types.Add<DisactiveOnTutorial>("DisactiveOnTutorial");
  types.Add<AttributionInitializer>("AttributionInitializer");
  types.Add<AssetBundleLoader>("AssetBundleLoader");
  types.Add<AssetBundleDownloader>("AssetBundleDownloader");
  types.Add<AssetBundleDownloadView>("AssetBundleDownloadView");
  types.Add<VYRAssetBundleManager>("VYRAssetBundleManager");
  types.Add<VYRAds>("VYRAds");
}

}  // namespace game
