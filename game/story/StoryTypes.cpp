#include "game/story/StoryTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/story/BattleTalkController.h"
#include "game/story/RewardGetter.h"

namespace game {

void RegisterStoryTypes(engine::TypeRegistry& types) {
  types.Add<RewardGetter>("RewardGetter");
  types.Add<BattleTalkController>("BattleTalkController");
}

}  // namespace game
