#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace game {

class AreaInfoWindow;
class AreaSelectIcon;
class AreaSelectRoad;
class TsukaimaMagicParamView;
class TsukaimaParamView;
class WorldBGIcon;
struct MstArea;

// The area map: the areas of the selected world as buttons on a winding
// vertical path joined by roads, the selected area's panel and the current
// familiar's two parameter panels. The player picks an unlocked area and
// starts its battle; a battle comes back here, and the opening routine then
// plays, with input blocked, the first clear of the area just won (the area
// clear, then the unlock of the next area, or the world clear and the way
// home), the special-enemy defeat banner and the wanted offer, in that order.
// Everything it needs is in the menus' selection, the shared state and the
// save; it keeps nothing across visits.
class AreaSelectController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AreaSelectController>& t);
  enum class STATE : int { INIT = 0, CONTROLABLE = 1, OTHERMENU = 2, END = 3 };
  static constexpr int kBgm = 8;
  static constexpr int kUnlockSound = 1110;
  static constexpr float kLeaveFade = -0.05f;   // BGM volume a frame leaving for a battle or home
  static constexpr float kSpEnemyFade = -0.1f;  // BGM volume a frame leaving for the special enemy
  static constexpr double kBannerSeconds = 5;
  static constexpr double kPauseSeconds = 0.5;

  // Designer fields.
  engine::Ref<WorldBGIcon> bg;
  engine::Ref<engine::RectTransform> scroll_content;  // height = areas × icon_y
  engine::Ref<engine::ScrollView> scroll_rect;
  engine::Ref<AreaSelectIcon> icon_source;  // copied for every area, hidden once the map is built
  engine::Ref<AreaSelectRoad> road_source;  // copied for every road, hidden once the map is built
  float icon_x = 250;                       // canvas units: the path's swing to either side
  float icon_y = 220;  // canvas units between consecutive areas; also the path's angle step in degrees
  engine::Ref<AreaInfoWindow> area_info_window;
  engine::Ref<TsukaimaParamView> tsukaima_param_view;
  engine::Ref<TsukaimaMagicParamView> tsukaima_magic_param_view;
  engine::Ref<engine::SceneObject> restrict_input;  // takes every touch while the opening runs

  // Shows the currency header.
  void Awake() override;
  // Lifts the input blocker and starts the opening routine.
  void Start() override;

  // Selects the area (in INIT and CONTROLABLE only): its frame, the info
  // panel and the menus' selection (area and its saved clear_state).
  void OnClickArea(AreaSelectIcon& icon);
  void OnClickBattleStart();
  void OnClickBack();
  void OnClickTsukaima();
  void OnFinishTsukaimaFormation();

  STATE State() const { return state_; }
  // The anchored position of area index on the path.
  engine::Vec2 CalcPosition(int index) const;
  // The area the map opens on: the first uncleared area (the last when all
  // are cleared) after a first win or coming from another world, else the
  // area last played.
  int GetInitialScrollIndex(const std::vector<const MstArea*>& areas) const;
  // The battle just played was the selected area's first win.
  bool IsPlayClearArea() const;
  bool IsPrevPlayAreaSameWorld() const;
  bool IsPlayClearQuest() const;

  const std::vector<engine::Ref<AreaSelectIcon>>& IconList() const { return icon_list_; }
  // In path order; a road that could not be made leaves its slot empty.
  const std::vector<engine::Ref<AreaSelectRoad>>& RoadList() const { return road_list_; }

 private:
  engine::Routine InitializeAreaSelect();
  engine::Routine PlayClearEffect(int scroll_index);
  engine::Routine PlayMissionClearEffect(int scroll_index);
  engine::Routine PlaySpEnemyInfo();
  // Creates a built-in template of the QuestSelect kind and waits for it.
  engine::Routine CreateEffect(const char* name);
  engine::Routine BackToHome();
  engine::Routine GotoBattle();
  engine::Routine GotoSpEnemy();
  void LoadEquipment();
  // Closes the shutter, fades the music out by step and enters END.
  void Leave(float fade_step);
  void ShowFormation();

  AreaSelectIcon* CreateIcon(const MstArea& area, int index);
  AreaSelectRoad* CreateRoad(AreaSelectIcon& from, AreaSelectIcon& to, int index);
  AreaSelectIcon* IconAt(int index) const;
  AreaSelectRoad* RoadAt(int index) const;

  std::vector<engine::Ref<AreaSelectIcon>> icon_list_;
  std::vector<engine::Ref<AreaSelectRoad>> road_list_;
  STATE state_ = STATE::INIT;
};

}  // namespace game
