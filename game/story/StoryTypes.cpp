#include "game/story/StoryTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/story/BattleTalkController.h"
#include "game/story/EventTalkController.h"
#include "game/story/EventTalkKicker.h"
#include "game/story/RewardGetter.h"
#include "game/story/TalkCharaAnimator.h"
#include "game/story/TalkMessage.h"
#include "game/story/TalkMessageText.h"
#include "game/story/TsukaimaBattleTalk.h"
#include "game/story/TsukaimaBattleTalkFactory.h"

namespace game {

void RegisterStoryTypes(engine::TypeRegistry& types) {
  types.Add<RewardGetter>("RewardGetter");
  types.Add<BattleTalkController>("BattleTalkController");
  types.Add<EventTalkController>("EventTalkController");
  types.Add<EventTalkKicker>("EventTalkKicker");
  types.Add<TalkMessage>("TalkMessage");
  types.Add<TalkMessageText>("TalkMessageText");
  types.Add<TalkCharaAnimator>("TalkCharaAnimator");
  types.Add<TsukaimaBattleTalkFactory>("TsukaimaBattleTalkFactory");
  types.Add<TsukaimaBattleTalk>("TsukaimaBattleTalk");
}

}  // namespace game
