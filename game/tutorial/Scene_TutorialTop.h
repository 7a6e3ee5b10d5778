#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/frame/SceneController.h"

namespace engine {
class World;
}

namespace game {

// The tutorial chain's dispatcher: when it wakes it sends the player to the
// scene of the saved tutorial step. It has no controls and never touches
// the shutter (the scene before it closed it).
class Scene_TutorialTop : public SceneControllerBase {
 public:
  static void Describe(engine::TypeBuilder<Scene_TutorialTop>& t);
  static constexpr int kTutorialQuest = 1000;
  static constexpr int kTutorialWorld = 1000;
  static constexpr int kTutorialArea = 1001;

  void Awake() override;

  // The prologue, with the tutorial flag set.
  static void ToPrologue(engine::World& world);
  // The tutorial battle: the tutorial flag, quest and world 1000, area 1001
  // and one new default summoner record (not the saved one), then the battle.
  static void ToBattle(engine::World& world);
  static void ToGetTower(engine::World& world);
  static void ToTalk(engine::World& world);
  // The step's scene; nothing (logged) for a finished or unknown step.
  static void Dispatch(engine::World& world);
};

}  // namespace game
