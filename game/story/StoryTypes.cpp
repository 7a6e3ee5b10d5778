#include "game/story/StoryTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/story/RewardGetter.h"

namespace game {

void RegisterStoryTypes(engine::TypeRegistry& types) { types.Add<RewardGetter>("RewardGetter"); }

}  // namespace game
