#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneController.h"

namespace game {

class DialogCreater_YesNo;
class EventTalkKicker;
class VYRAds;
enum class NegaPosi : int;

enum class HomeMenuState : int {
  NONE = 0,
  CONTROLABLE = 1,
  DISACTIVE = 2,  // a window is open
  TO_SELECT_AREA = 3,
  TO_SHOP = 4,
  END = 5
};

// The home between battles. When it starts it runs its start-up behind the
// shutter (the Home story groups due, the familiars newly earned, then the
// shutter opening on the menu with the current familiar, the present list,
// the quest-clear banner, the one-time review prompt and the special-enemy
// offer) and then takes the player's buttons: each opens one window by name
// (quest and world menu, equipment, presents, settings, dictionary) or leaves
// for the shop or the area map once the shutter has closed. Buttons act only
// in CONTROLABLE, the movie bonus excepted. Each story group plays at most
// once per visit, so a repeatable group whose conditions hold cannot hold
// the home in its start-up. The World's service while it lives.
class Scene_HomeMenu : public engine::WorldService<Scene_HomeMenu, SceneController<HomeMenuState>> {
 public:
  static void Describe(engine::TypeBuilder<Scene_HomeMenu>& t);
  using STATE = HomeMenuState;
  static constexpr int kBgm = 4;
  static constexpr float kLeaveFade = -0.1f;  // BGM volume a frame leaving for the area map
  static constexpr float kTsukaimaScale = 45;
  static constexpr float kGetTsukaimaBgmVolume = 0.2f;
  static constexpr double kGetTsukaimaDelay = 0.1;
  static constexpr float kGetTsukaimaFirstWait = 1;
  static constexpr double kQuestClearSeconds = 5;
  static constexpr const char* kTalkLayer = "TalkLayer";

  // Designer fields.
  engine::Ref<engine::SceneObject> tsukaima_root;   // parent of the familiar's figure
  engine::Ref<engine::SceneObject> talk_root;       // parent of the familiar's balloon
  engine::Ref<engine::SceneObject> home_menu_root;  // the buttons; hidden until the familiars are shown
  engine::Ref<EventTalkKicker> event_talk_kicker;   // when empty, the one on the root "TalkLayer"
  engine::Ref<DialogCreater_YesNo> adv_confirm_dialog;
  engine::Ref<VYRAds> vyr_ads;  // when empty, the initial scene's SceneControl::ads

  void Start() override;
  void FixedUpdate() override;
  // Shows the initial scene's advert view again.
  void OnDestroy() override;

  void OnButtonBattle();
  void OnButtonTsukaima();
  void OnButtonPresent();
  void OnButtonGear();
  void OnButtonDictionary();
  void OnButtonShop();
  void OnTalkTsukaima();
  // Opens the advert confirmation in any state.
  void OnClickMovieBonus();
  // The confirmation's yes: the rewarded advert of the advert component.
  void OnAdvConfirmYes();

  void OnFinishTsukaimaFormation();
  void OnFinishQuestSelect(NegaPosi result);

  STATE CurrentState() const { return state_; }
  // The familiar's figure now shown, or null.
  engine::SceneObject* TsukaimaObject() const { return tsukaima_object_.Get(); }
  TsukaimaAnimator* TsukaimaAnime() const { return tsukaima_anime_.Get(); }
  // The story groups played in this visit, in order.
  const std::vector<int>& PlayedGroups() const { return played_groups_; }
  // The advert component the home uses: its own field, else the initial scene's.
  VYRAds* Ads() const;

 private:
  engine::Routine CoInitHome();
  engine::Routine CoStoryTalk();
  engine::Routine CoGetTsukaima(std::vector<int> item_ids, std::function<void()> on_finish);
  engine::Routine PreControlQuestClear();
  engine::Routine PreControlReview(std::function<void()> on_finish);
  engine::Routine CoSpEnemyInfo();
  void OnSpEnemyGo();

  void LoadQuestMenu();
  void LoadEquipment();
  void LoadPresent();
  void LoadConfig();
  void LoadDictionary();
  // Creates the window name of kind; when it arrives, wire(home, object)
  // hands it its inputs and callback and says whether the object carried the
  // expected component. An object that did not, or none at all, is logged
  // (the object destroyed) and the home is controllable again.
  void LoadWindow(std::string_view name, PrefabFactory::PrefabType kind,
                  std::function<bool(Scene_HomeMenu&, engine::SceneObject&)> wire);
  void BackToControl();
  void LoadTsukaima();
  void ReleaseTsukaima();
  // The initial scene's own advert view: its button shows an advert with no
  // question, so at home it is hidden and the home's movie bonus is shown.
  void HideAdsView();

  engine::RoutineId tsukaima_load_ = 0;  // the figure's load in flight; 0 when none
  engine::Ref<engine::SceneObject> tsukaima_object_;
  engine::Ref<TsukaimaAnimator> tsukaima_anime_;
  engine::Ref<engine::SceneObject> hidden_ads_view_;
  std::vector<int> played_groups_;
  bool is_finished_ = false;
  bool is_finish_tsukaima_get_ = false;
  bool is_review_finish_ = false;
  bool is_sp_enemy_finish_ = false;
};

}  // namespace game
