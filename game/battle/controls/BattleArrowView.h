#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class BattleMagicArrowController;

// The arrow-level gauge: one image per level step, filled 1 below the
// current step, with the level's charge at it and 0 above; one level
// label shown; the large gauge filled with the charge (full at the top
// level). Drawn on every rendered frame once a controller is set.
class BattleArrowView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleArrowView>& t);
  std::vector<engine::Ref<engine::Image>> image_gauge;
  std::vector<engine::Ref<engine::SceneObject>> gauge_lv_text;
  engine::Ref<engine::Image> tween_gauge;

  void SetData(BattleMagicArrowController* controller);
  void Update() override;

 private:
  engine::Ref<BattleMagicArrowController> data_;
};

}  // namespace game
