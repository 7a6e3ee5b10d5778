#pragma once
#include "game/frame/AppScene.h"

namespace engine {
class World;
}

namespace game {

// The relay scene that starts the ending battle afresh: it keeps the menus'
// selection, sets the ending battle's (quest 1000, world 1000, area 2001, last
// played world 1000) and requests the battle scene.
class Scene_ToEnding : public AppScene {
 public:
  // The selection kept by the relay, held by the World. Before the relay has
  // run, the quest is 10000 and the rest 0.
  struct KeptMenuGameData {
    int SelectedQuestID = 10000;
    int SelectedWorldID = 0;
    int SelectedAreaID = 0;
    int LastPlayedWorldID = 0;
  };

  static constexpr int kEndingQuestID = 1000;
  static constexpr int kEndingWorldID = 1000;
  static constexpr int kEndingAreaID = 2001;

  void Awake() override;

  // Puts the kept selection back into MenuGameData; the battle scene calls it
  // when a battle in the ending area ends.
  static void RestoreMenuGameData(engine::World& world);
};

}  // namespace game
