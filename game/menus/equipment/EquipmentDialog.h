#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/SaveRecords.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

class BasicMagicParamView;
class BattleItemParamView;
class TsukaimaAnimator;
class TsukaimaMagicParamView;
class TsukaimaParamView;

// The loadout window: one page per saved equipment set (one per owned
// familiar), with the familiar's stats, its magic, its sword, arrow and
// shield magics, its three battle-card slots and its model. Pages turn left
// and right with wrap-around by a sideways slide; the familiar of the page
// shown is always the current one. Its buttons open the four pickers and the
// level-up window as child windows and write what they hand back into the
// set of the page; the familiar picker's choice is saved at once, the rest
// when the dialog closes. Closing plays the opening animation backwards,
// waits half a second, saves, destroys the dialog and then runs the callback.
// The home and the area map open it as the template "Equipment".
class EquipmentDialog : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EquipmentDialog>& t);
  // Closing: Close was taken; nothing more is (the closing run, the save and
  // the destroy follow).
  enum class State : int { None = 0, Controllable = 1, ChildMenu = 2, Closing = 3 };
  using EquipmentCallback = std::function<void()>;
  static constexpr float kSlideSeconds = 0.2f;  // each half of a page slide
  static constexpr float kSlideX = 640;         // canvas units the page leaves by
  static constexpr double kCloseSeconds = 0.5;
  static constexpr const char* kTsukaimaSelect = "EquipmentTsukaimaSelect";
  static constexpr const char* kTsukaimaMagicSelect = "EquipmentTsukaimaMagicSelect";
  static constexpr const char* kBaseMagicSelect = "EquipmentBaseMagicSelect";
  static constexpr const char* kBattleCardSelect = "EquipmentBattleCardSelect";
  static constexpr const char* kTsukaimaLvUp = "EquipmentTsukaimaLvUp";

  // ---- Designer fields ----
  engine::Ref<engine::TweenAnimation> tween_scale;  // the opening animation
  engine::Ref<TsukaimaParamView> tsukaima_param_view;
  engine::Ref<TsukaimaMagicParamView> tsukaima_magic_param_view;
  engine::Ref<BasicMagicParamView> sword_param_view;
  engine::Ref<BasicMagicParamView> arrow_param_view;
  engine::Ref<BasicMagicParamView> shield_param_view;
  engine::Ref<BattleItemParamView> battle_item_param_view1;
  engine::Ref<BattleItemParamView> battle_item_param_view2;
  engine::Ref<BattleItemParamView> battle_item_param_view3;
  engine::Ref<engine::Text> now_page_text;  // 1-based
  engine::Ref<engine::Text> max_page_text;
  engine::Ref<engine::SceneObject> tween_position_window;  // the page content that slides; at rest at x 0
  engine::Ref<engine::SceneObject> anime_root;             // parent of the familiar's model
  float tsukaima_size = 18;                                // uniform scale of the model

  // Shows the current familiar's page and takes input.
  void Start() override;
  // Stops the model load in flight and runs the callback once.
  void OnDestroy() override;

  void SetCallback(EquipmentCallback callback) { callback_ = std::move(callback); }

  // Paging and the openers act only while Controllable and no slide runs.
  void OnLeft();
  void OnRight();
  void OnClickTsukaima();
  void OnClickTsukaimaMagic();
  // type: BasicMagicType, 1 sword, 2 arrow, 3 shield.
  void OnClickBasicMagic(int type);
  // index: battle-card slot 0, 1 or 2.
  void OnClickBattleCard(int index);
  void OnClickLvUpTsukaima();
  // Makes the page's familiar current and closes.
  void Close();
  void OnClickTab(int) {}

  State GetState() const { return state_; }
  int NowPage() const { return now_page_; }
  int MaxPage() const { return max_page_; }
  bool WindowMoving() const { return window_moving_; }
  // The displayed model, null until it has arrived.
  TsukaimaAnimator* TsukaimaAnime() const;
  // The child window open or being made, null when none.
  engine::SceneObject* Child() const { return child_.Get(); }

 private:
  void ChangePage(int page);
  void FillPanels(const PlayerEquipment& set);
  engine::Routine MoveContent(int page, float pos_x);
  void WindowHide() { window_hide_ = true; }
  void MoveContentFinish();
  void StartSlide(int page, float pos_x);
  void StopTsukaimaAnime();
  void LoadTsukaimaAnime(int mst_id);
  void OnTsukaimaAnime(engine::SceneObject* model);
  engine::Routine CloseWindow();
  // Paging and the openers: Controllable, no slide, and a set on the page
  // (a dialog without sets takes only Close; logged).
  bool CanAct(const char* what);
  // Creates a child window by name; done(dialog, object) gets it.
  template <class Done>
  void OpenChild(const char* name, Done done);
  // The child arrived without its component: it goes, input comes back.
  void RefuseChild(engine::SceneObject* obj, const char* name, const char* component);
  // A child handed back: input again and the page redrawn (or the familiar's page).
  void OnResultTsukaima(int tsukaima_id);
  void OnResultTsukaimaMagic(int magic_id);
  void OnResultBasicMagic(int type, int magic_id);
  void OnResultBattleCard(int index, int card_id);
  void OnResultLvUp();
  void BackToPage();

  PlayerEquipment* SetAtPage() const;

  std::optional<PlayerEquipment> current_player_equipment_;
  int now_page_ = 0;
  int max_page_ = 0;
  bool window_moving_ = false;
  bool window_hide_ = false;
  engine::Ref<TsukaimaAnimator> tsukaima_anime_;
  engine::Ref<engine::SceneObject> tsukaima_model_;  // the arrived model itself, a child of anime_root
  engine::RoutineId anime_load_coroutine_ = 0;
  engine::Ref<engine::SceneObject> child_;
  State state_ = State::None;
  EquipmentCallback callback_;
};

}  // namespace game
