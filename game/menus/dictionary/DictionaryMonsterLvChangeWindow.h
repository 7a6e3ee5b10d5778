#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

// Picks the three display levels of the dictionary between lv_min and
// lv_max; each text reads "level/lv_max". Close runs once: the closing
// animation, 0.5 s, then the callback with the levels and the window's end.
class DictionaryMonsterLvChangeWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryMonsterLvChangeWindow>& t);
  using OnFinish = std::function<void(int vital, int attack, int defense)>;

  engine::Ref<engine::Text> lv_text_attack;
  engine::Ref<engine::Text> lv_text_vital;
  engine::Ref<engine::Text> lv_text_defense;
  engine::Ref<engine::TweenAnimation> tween;  // opening animation; backwards to close
  int lv_max = 50;
  int lv_min = 0;

  void Start() override;
  void SetLevels(int vital, int attack, int defense);
  void SetCallback(OnFinish callback) { on_finish_ = std::move(callback); }
  void RefreshTexts();
  void OnButtonClose();
  void OnButtonUpVital() { Change(lv_vital_, 1); }
  void OnButtonDownVital() { Change(lv_vital_, -1); }
  void OnButtonUpAttack() { Change(lv_attack_, 1); }
  void OnButtonDownAttack() { Change(lv_attack_, -1); }
  void OnButtonUpDefense() { Change(lv_defense_, 1); }
  void OnButtonDownDefense() { Change(lv_defense_, -1); }

  int Vital() const { return lv_vital_; }
  int Attack() const { return lv_attack_; }
  int Defense() const { return lv_defense_; }
  bool IsClose() const { return is_close_; }

 private:
  void Change(int& level, int by);
  engine::Routine Closing();
  bool is_close_ = false;
  int lv_vital_ = 0;
  int lv_attack_ = 0;
  int lv_defense_ = 0;
  OnFinish on_finish_;
};

}  // namespace game
