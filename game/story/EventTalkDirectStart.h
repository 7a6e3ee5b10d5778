#pragma once
#include "game/data/MstTypes.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

class EventTalkKicker;

// Plays one place's story talk straight from the start (the game
// executable's --talk flag), as the owning screen would: the initial scene
// brings up the master tables and the persistent services (as for a direct
// battle), the save is read, a talk layer with its kicker is made, and the
// place's current group plays; when its callback comes the save is written.
class EventTalkDirectStart {
 public:
  // The talk layer's template.
  static constexpr const char* kLayerTemplate = "Prefabs/EventTalk/EventTalkController";

  // A root object "TalkLayer" with a kicker over a new talk layer; null
  // (logged) when the template is missing or has no EventTalkController.
  static EventTalkKicker* MakeTalkLayer(engine::World& world);

  // Plays the place's current group through the kicker and saves on its
  // callback; false (logged) when no group is due there.
  static bool Play(engine::World& world, EventTalkKicker& kicker, EventTalkPlace place);

  // Start-up, the save read, the layer made and the group started. False
  // (logged) when the initial scene or the layer does not come up; a place
  // with no group due plays nothing and is not a failure.
  static bool Begin(engine::World& world, int place);
};

}  // namespace game
