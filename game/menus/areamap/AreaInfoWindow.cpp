#include "game/menus/areamap/AreaInfoWindow.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/menus/areamap/AreaParamView.h"

namespace game {

void AreaInfoWindow::Reset(int mst_area_id, int index) {
  if (AreaParamView* view = area_info_param.Get()) view->SetAreaParam(mst_area_id, index);
  if (engine::TweenAnimation* a = animation.Get()) a->Restart();
}

void AreaInfoWindow::SetPositionToStart() {
  if (engine::TweenAnimation* a = animation.Get())
    if (engine::Tween* t = a->tween()) t->Goto(0, false);
}

void AreaInfoWindow::Describe(engine::TypeBuilder<AreaInfoWindow>& t) {
  t.Field("area_info_param", &AreaInfoWindow::area_info_param).Field("animation", &AreaInfoWindow::animation);
}

}  // namespace game
