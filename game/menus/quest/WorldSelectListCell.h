#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/MstQuestRecords.h"

namespace game {

class MonsterIcon;
class WorldBannerIcon;

// One row of the world list: the world's name and banner, its lock (and the
// unlockable shine when its key is held), its Clear or Complete mark and the
// waiting special enemy's icon. Its button is tappable when the world is
// open or openable.
class WorldSelectListCell : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WorldSelectListCell>& t);

  engine::Ref<engine::Text> world_name;
  engine::Ref<engine::SceneObject> lock_root;
  engine::Ref<engine::SceneObject> unlockable_effect;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> banner_root;
  engine::Ref<engine::SceneObject> clear;
  engine::Ref<engine::SceneObject> complete;
  engine::Ref<WorldBannerIcon> icon;
  engine::Ref<engine::SceneObject> sp_enemy_root;
  engine::Ref<MonsterIcon> sp_enemy_icon;

  void SetData(const MstWorld& world_row);
  const MstWorld& WorldData() const { return world_data_; }
  bool IsOpen() const { return is_open_; }
  bool IsOpenable() const { return is_openable_; }
  // Bound to the button: hands the cell to the menu's controller above it.
  void OnClick();

 private:
  MstWorld world_data_;
  bool is_open_ = false;
  bool is_openable_ = false;
};

}  // namespace game
