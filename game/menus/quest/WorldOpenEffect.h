#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"

namespace engine {
class Animator;
class AudioTimeline;
class Text;
}  // namespace engine

namespace game {

class ItemIcon;

// The opening of a locked world: its key's icon and the world's name, the
// animation state "WorldOpen" with its sound timeline once the icon has
// loaded, then the effect removes itself after duration seconds.
class WorldOpenEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WorldOpenEffect>& t);
  static constexpr const char* kAnimeState = "WorldOpen";

  engine::Ref<ItemIcon> key_icon;
  engine::Ref<engine::Animator> animation;
  engine::Ref<engine::AudioTimeline> sound_timeline;
  engine::Ref<engine::Text> world_name;
  float duration = 6;  // seconds

  void SetData(const MstWorld& world_row);
  // The key icon has loaded (true without a key icon to wait for).
  bool IsReady() const;

 private:
  engine::Routine PlayAnimation();
};

}  // namespace game
