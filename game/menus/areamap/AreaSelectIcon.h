#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Selectable.h"

namespace game {

class AreaIcon;
class AreaSelectController;
class MonsterIcon;

// One area button of the area map: the area's picture, its medal, the
// selection frame, the unlock particles and the special-enemy marker. Its
// button calls OnClickArea, which hands the icon to the map that made it.
class AreaSelectIcon : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AreaSelectIcon>& t);
  static constexpr engine::Color kLocked{0.2f, 0.2f, 0.2f, 1};
  // Seconds the second unlock particles emit, then until the first hides.
  static constexpr double kUnlockEmitSeconds = 0.7;
  static constexpr double kUnlockFadeSeconds = 1.3;

  engine::Ref<AreaIcon> icon;
  engine::Ref<engine::SceneObject> medal_grey;
  engine::Ref<engine::SceneObject> medal_copper;
  engine::Ref<engine::SceneObject> medal_silver;
  engine::Ref<engine::SceneObject> medal_gold;
  engine::Ref<engine::SceneObject> selected;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::ParticleSystem> unlock_particle;
  engine::Ref<engine::ParticleSystem> unlock_particle2;
  engine::Ref<engine::SceneObject> sp_enemy_icon_root;
  engine::Ref<MonsterIcon> sp_enemy_icon;

  // The unlock particles start hidden and silent.
  void Awake() override;

  // With the area's master row: remembers the id and loads its picture.
  void SetIcon(int mst_id);
  void SetIndex(int index) { index_ = index; }
  // 1 or 2 the grey medal, 3 copper, 4 silver, 5 gold, anything else none.
  void SetMedal(int clear_state);
  // The button's anchored position in the map's content.
  void SetPosition(float x, float y);
  void SetSpEnemyVisible(bool visible);
  void SetSpEnemyIcon(int enemy_id);
  void SetSelected(bool on);
  // The area picture has arrived.
  bool IsOK() const;
  // The picture's load has ended, with a picture or without one (or the
  // icon has no picture widget).
  bool IsLoadDone() const;
  // White and clickable when the area's required area is cleared, else
  // tinted dark and not clickable.
  void SetSelectable();
  // Tinted dark and not clickable whatever the progress.
  void SetSelectableForceDisactive();
  // Starts CoPlayUnlockEffect.
  void PlayUnlockEffect();
  engine::Routine CoPlayUnlockEffect();

  // The map the button reports to.
  void SetController(AreaSelectController* controller);
  // The button's handler.
  void OnClickArea();

  int MstID() const { return mst_id_; }
  int Index() const { return index_; }

 private:
  void Tint(bool unlocked);
  engine::Ref<AreaSelectController> controller_;
  int index_ = 0;
  int mst_id_ = 0;
};

}  // namespace game
