#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

class AreaParamView;

// The area map's info panel: the selected area's figures and the panel's
// entry animation, replayed on every selection.
class AreaInfoWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AreaInfoWindow>& t);

  engine::Ref<AreaParamView> area_info_param;
  engine::Ref<engine::TweenAnimation> animation;

  // Fills the panel and restarts its entry animation from the beginning.
  void Reset(int mst_area_id, int index);
  // Puts the entry animation at its start without playing it.
  void SetPositionToStart();
};

}  // namespace game
