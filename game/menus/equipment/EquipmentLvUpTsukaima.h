#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"
#include "game/menus/equipment/LvUpItems.h"

namespace game {

class EquipmentLvUpTsukaimaItemList;
class TsukaimaLvUpNeedItemView;
class TsukaimaLvUpParamView;
class TsukaimaParamView;

// The level-up window of one owned familiar ("EquipmentTsukaimaLvUp"). The
// player plans steps of the three sub-levels on a working copy of the
// experience orbs and materials (every item of type Exp or Strength, in
// table order); nothing is saved until the confirmation is accepted, when
// the plan is applied through TsukaimaManager::LevelUp and saved. Each
// sub-level stops at the limit of the summoner's cap level.
//
// The opener sets the familiar and the callback before the window starts;
// the callback runs once the window has closed. Closing works in every
// state and is final: a confirmation answer, an arriving effect or the step
// after the effect that come once the window is closing do nothing.
class EquipmentLvUpTsukaima : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EquipmentLvUpTsukaima>& t);
  enum class State : int { None = 0, Controlable = 1, Other = 2, End = 3 };
  using EquipmentCallback = std::function<void()>;
  static constexpr int kSoundLvUp1 = 1103;
  static constexpr int kSoundLvUp2 = 1104;
  static constexpr float kCloseSeconds = 0.5f;

  engine::Ref<engine::TweenAnimation> tween_scale;  // opening animation; backwards to close
  engine::Ref<TsukaimaParamView> before_param_view;
  engine::Ref<TsukaimaLvUpParamView> after_param_view;
  engine::Ref<engine::SceneObject> tsukaima_root;
  engine::Ref<engine::Button> button_vital;
  engine::Ref<engine::Button> button_attack;
  engine::Ref<engine::Button> button_defense;
  engine::Ref<engine::Button> button_level_up;
  engine::Ref<TsukaimaLvUpNeedItemView> need_item_vital;
  engine::Ref<TsukaimaLvUpNeedItemView> need_item_attack;
  engine::Ref<TsukaimaLvUpNeedItemView> need_item_defense;
  engine::Ref<engine::Text> level_vital_max;
  engine::Ref<engine::Text> level_attack_max;
  engine::Ref<engine::Text> level_defense_max;
  engine::Ref<EquipmentLvUpTsukaimaItemList> have_item_list;
  float tsukaima_scale = 16;

  void SetTsukaimaID(int id) { tsukaima_id_ = id; }
  int TsukaimaID() const { return tsukaima_id_; }
  void SetCallback(EquipmentCallback callback) { callback_ = std::move(callback); }

  void Start() override;

  void OnClickVital();
  void OnClickAttack();
  void OnClickDefense();
  void OnClickReset();
  void OnClickLvUp();
  void OnClickButtonCancel();

  State GetState() const { return state_; }
  int LevelMax() const { return level_max_; }
  int LevelTotal() const { return level_total_; }
  int LevelVital() const { return level_vital_; }
  int LevelAttack() const { return level_attack_; }
  int LevelDefense() const { return level_defense_; }
  bool IsChanged() const { return is_changed_; }
  const LvUpItems& Items() const { return items_; }
  engine::SceneObject* TsukaimaAnime() const { return tsukaima_anime_.Get(); }

  // Takes a cost from the working copy; an amount that would go below 0 is
  // logged and taken all the same.
  void Consume(const LvUpItems& cost);

 private:
  void Reset();
  void Refresh();
  void Step(int& level, const engine::Ref<TsukaimaLvUpNeedItemView>& need);
  void LoadTsukaimaAnime(int mst_id);
  void LoadLvUpConfirm(int before, int after);
  void OnConfirmResult(bool accepted);
  void LoadLvUpDirection(int mst_id, int before, int after);
  engine::Routine LvUpDirection();
  engine::Routine CloseWindow();

  State state_ = State::None;
  int tsukaima_id_ = 0;
  EquipmentCallback callback_;
  int level_total_ = 0;
  int level_vital_ = 0;
  int level_attack_ = 0;
  int level_defense_ = 0;
  int level_max_ = 0;
  bool is_changed_ = false;
  LvUpItems items_;
  engine::Ref<engine::SceneObject> tsukaima_anime_;
};

}  // namespace game
