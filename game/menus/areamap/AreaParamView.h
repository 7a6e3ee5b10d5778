#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

// The selected area's figures in the area map's info panel: its medal (grey
// below clear_state 3, never played included; copper at 3, silver at 4,
// gold at 5), its best jewel count, its number in the world and its name.
// An area without a master row leaves the panel as it was.
class AreaParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AreaParamView>& t);

  engine::Ref<engine::SceneObject> medal_grey;
  engine::Ref<engine::SceneObject> medal_copper;
  engine::Ref<engine::SceneObject> medal_silver;
  engine::Ref<engine::SceneObject> medal_gold;
  engine::Ref<engine::Text> jewel;
  engine::Ref<engine::Text> area_no;
  engine::Ref<engine::Text> area_name;

  // index: the area's place in its world, from 0 (shown from 1).
  void SetAreaParam(int mst_id, int index);
};

}  // namespace game
