#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

class MonsterIcon;

// The special-enemy notice. Close or Go marks the notice as seen for this
// run (GlobalData::IsInfoSpEnemy), plays its animation backwards, waits half
// a second (scaled time), runs the matching callback and destroys itself;
// presses once closing are ignored.
class WantedDialog : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WantedDialog>& t);
  using OnFinish = std::function<void()>;
  enum class CloseMode : int { None = 0, Close = 1, Go = 2 };

  engine::Ref<engine::Text> text_world;
  engine::Ref<engine::Text> text_area;
  engine::Ref<MonsterIcon> monster_icon;
  engine::Ref<engine::Text> text_enemy;
  engine::Ref<engine::TweenAnimation> tween;

  void SetCallback(OnFinish on_close, OnFinish on_go);
  // Shows the enemy's name and icon and its area's and world's names, each
  // only where the widget is set and the row exists.
  void SetData(int area_id, int enemy_id);
  void OnButtonClose();
  void OnButtonGo();
  bool IsClose() const { return is_close_; }
  CloseMode Mode() const { return close_mode_; }

 private:
  void Close(CloseMode mode);
  engine::Routine Closing();
  OnFinish on_finish_close_;
  OnFinish on_finish_go_;
  bool is_close_ = false;
  CloseMode close_mode_ = CloseMode::None;
};

}  // namespace game
