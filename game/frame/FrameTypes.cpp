#include "game/frame/FrameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterDownloader.h"
#include "game/data/ParamCurve.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/Fader.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/Scene_Init.h"
#include "game/frame/sound/ActiveSound.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/BGMFader.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/sound/SEPlayer.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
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
  RegisterFrameWidgetTypes(types);
  RegisterFrameScreenTypes(types);
  RegisterFrameBundleAndAdTypes(types);
}

}  // namespace game
