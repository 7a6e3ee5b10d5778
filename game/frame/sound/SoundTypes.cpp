#include "engine/draw/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/sound/ActiveSound.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/frame/sound/BGMFader.h"
#include "game/frame/icons/BattleCardIcon.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/ItemIconCommonBase.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/icons/QuestBannerIcon.h"
#include "game/frame/sound/SEPlayer.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/frame/icons/TsukaimaBannerIcon.h"
#include "game/frame/icons/TsukaimaBattleIcon.h"
#include "game/frame/icons/TsukaimaIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/frame/icons/WorldBGIcon.h"
#include "game/frame/icons/WorldBannerIcon.h"

namespace game {

// Registers the component types of the sound, display-object factory and icons.
void RegisterSoundTypes(engine::TypeRegistry& types) {
  // The audio sources and sprite renderers these objects are built of; a
  // second registration of the same engine types is harmless.
  engine::RegisterEngineTypes(types);
  types.Register<Snd>("Snd");
  types.Register<MainGameSE>("MainGameSE");
  types.Register<SEPlayer>("SEPlayer").Field("sound", &SEPlayer::sound).Field("delay", &SEPlayer::delay);
  types.Register<BGMFader>("BGMFader")
      .Field("bgm_fade_duration", &BGMFader::bgm_fade_duration)
      .Field("fade_curve", &BGMFader::fade_curve)
      .Field("is_static_bgm", &BGMFader::is_static_bgm);
  types.Register<StaticBGM>("StaticBGM").Field("sound", &StaticBGM::sound);
  types.Register<ActiveSound>("ActiveSound").Field("sound", &ActiveSound::sound);
  types.Register<ActiveSoundGame>("ActiveSoundGame")
      .Field("sound_id", &ActiveSoundGame::sound_id)
      .Field("channel", &ActiveSoundGame::channel)
      .Field("delay", &ActiveSoundGame::delay)
      .Field("is_battle_only", &ActiveSoundGame::is_battle_only);

  types.Register<PrefabFactory>("PrefabFactory");
  types.Register<ItemIcon>("ItemIcon");
  types.Register<ItemIconCommonBase>("ItemIconCommonBase")
      .Field("back", &ItemIconCommonBase::back)
      .Field("frame", &ItemIconCommonBase::frame);
  types.Register<MonsterIcon>("MonsterIcon");
  types.Register<TsukaimaIcon>("TsukaimaIcon");
  types.Register<TsukaimaBannerIcon>("TsukaimaBannerIcon");
  types.Register<TsukaimaBattleIcon>("TsukaimaBattleIcon");
  types.Register<BattleCardIcon>("BattleCardIcon");
  types.Register<AreaIcon>("AreaIcon");
  types.Register<QuestBannerIcon>("QuestBannerIcon");
  types.Register<WorldBannerIcon>("WorldBannerIcon");
  types.Register<WorldBGIcon>("WorldBGIcon");
  types.Register<TypeIcon>("TypeIcon")
      .Field("type_icon_none", &TypeIcon::type_icon_none)
      .Field("type_icon_sword", &TypeIcon::type_icon_sword)
      .Field("type_icon_arrow", &TypeIcon::type_icon_arrow)
      .Field("type_icon_fire", &TypeIcon::type_icon_fire)
      .Field("type_icon_water", &TypeIcon::type_icon_water)
      .Field("type_icon_thunder", &TypeIcon::type_icon_thunder)
      .Field("type_icon_ground", &TypeIcon::type_icon_ground)
      .Field("type_icon_plant", &TypeIcon::type_icon_plant)
      .Field("type_icon_ice", &TypeIcon::type_icon_ice);
}

}  // namespace game
