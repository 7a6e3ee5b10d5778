#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class VYRAds;

// The one place where scenes are switched. Persistent; its state is the
// World's (the requested and the last loaded scene), read and written through
// the static operations below.
class SceneControl : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SceneControl>& t);
  enum class SCENE : int {
    INIT = 0,
    TITLE = 1,
    DOWNLOAD = 2,
    HOMEMENU = 3,
    BATTLE = 4,
    TIPS = 5,
    SELECTAREA = 6,
    SHOP = 7,
    TUTORIAL_TOP = 8,
    TUTORIAL_GET_TOWER = 9,
    TUTORIAL_TALK = 10,
    PROLOGUE = 11,
    TOENDING = 12,
    TOSPENEMY = 13
  };
  static constexpr int kSceneCount = 14;
  static constexpr std::array<std::string_view, kSceneCount> sceneName = {
      "Scene_Initialize",       "Scene_Title",        "Scene_Download",
      "Scene_HomeMenu",         "Scene_Battle",       "Scene_Tips",
      "Scene_SelectArea",       "Scene_Shop",         "Scene_TutorialTop",
      "Scene_TutorialGetTower", "Scene_TutorialTalk", "Scene_Prologue",
      "Scene_ToEnding",         "Scene_ToSpEnemy"};

  struct State {
    SCENE nowScene = SCENE::INIT;
    SCENE oldScene = SCENE::INIT;
  };

  // The scene that should be loaded; writing it requests a switch, taken on
  // SceneControl's next fixed step. A value outside the enumeration is refused.
  static SCENE nowScene(engine::World& world);
  static void SetNowScene(engine::World& world, SCENE scene);
  static SCENE oldScene(engine::World& world);

  void Awake() override;
  void FixedUpdate() override;

  // The rewarded-advert component (bound in the initial scene; empty is a
  // valid state: a game without adverts).
  engine::Ref<VYRAds> ads;
};

}  // namespace game
