#pragma once
#include "game/tutorial/Scene_TutorialTop.h"

namespace engine {
class World;
}

namespace game {

// Sets a World up to enter one area's battle straight from the start (the
// game executable's --battle flag). Begin does the whole of it; its two
// halves are open so that a caller can change master rows in between.
class Scene_BattleDirectStart {
 public:
  // Loads the initial scene and runs its first frame, so that the master
  // tables are loaded and the persistent services (scene control, shutter,
  // tuning curves, sound, dialogs, display-object factory) are up; then its
  // controller goes, so that it does not lead on to the title. False (logged)
  // when the initial scene did not come up.
  static bool StartUp(engine::World& world);

  // The save is read (a new game when there is none), the menu selection
  // becomes the area with its world and quest, and the familiar of the start
  // loadout (with that loadout) is added when the save holds no loadout of
  // its current familiar. Nothing is saved here. False (logged) when the area
  // or its world has no master row.
  static bool Prepare(engine::World& world, int area_id);

  // Prepare, then the battle scene is requested from the scene control; it
  // loads on the next fixed step.
  static bool RequestBattle(engine::World& world, int area_id);

  // Takes the asset list as the title does and downloads the bundles missing
  // from the bundle cache, running frames until the download has ended. The
  // list is the game server's ("asset/info") when the api base is set and
  // the save holds an account, else (or when the fetch fails) the built-in
  // one. Without a content base nothing can be fetched: the missing bundles
  // stay missing (logged). True when nothing is missing afterwards; a failed
  // download is logged and the caller goes on, the loads of what is missing
  // then failing as they do for any absent bundle.
  static bool DownloadBundles(engine::World& world);
  // The bound on the frames DownloadBundles runs (ten minutes of game time).
  static constexpr int kDownloadFrameLimit = 60 * 600;

  // StartUp, Prepare, DownloadBundles, then the battle scene is requested.
  static bool Begin(engine::World& world, int area_id);

  // The tutorial battle as the tutorial chain enters it: the save is read,
  // then the dispatcher's selection (Scene_TutorialTop::ToBattle: the
  // tutorial flag, quest and world 1000, area 1001, a new default summoner
  // record) requests the battle scene.
  static constexpr int kTutorialQuest = Scene_TutorialTop::kTutorialQuest;
  static constexpr int kTutorialWorld = Scene_TutorialTop::kTutorialWorld;
  static constexpr int kTutorialArea = Scene_TutorialTop::kTutorialArea;
  static bool RequestTutorialBattle(engine::World& world);
  // StartUp, then RequestTutorialBattle.
  static bool BeginTutorial(engine::World& world);
};

}  // namespace game
