#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

class EnemyParamView;

// One monster's panel at the dictionary's display levels, with the
// level-change window ("EnemyLvChangeWindow") to pick others. Close runs
// once and is ignored while a level window is loading or open (that window's
// answer writes into this one): the closing animation, 0.5 s, then the
// callback with the levels shown and the window's end.
class EnemyDetailWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyDetailWindow>& t);
  using OnFinish = std::function<void(int vital, int attack, int defense)>;

  engine::Ref<engine::TweenAnimation> tween;  // opening animation; backwards to close
  engine::Ref<EnemyParamView> enemy_param;

  void SetEnemy(int enemy_id);
  // Stores the levels and fills the panel at them.
  void SetLevel(int vital, int attack, int defense);
  void Apply();
  void SetCallback(OnFinish callback) { on_finish_ = std::move(callback); }
  void OnButtonClose();
  void OnButtonLvChange();

  int Vital() const { return vital_; }
  int Attack() const { return attack_; }
  int Defense() const { return defense_; }
  bool IsClose() const { return is_close_; }
  bool IsOpenLvChange() const { return is_open_lv_change_; }

 private:
  engine::Routine Closing();
  bool is_close_ = false;
  bool is_open_lv_change_ = false;
  OnFinish on_finish_;
  int vital_ = 0;
  int attack_ = 0;
  int defense_ = 0;
};

}  // namespace game
