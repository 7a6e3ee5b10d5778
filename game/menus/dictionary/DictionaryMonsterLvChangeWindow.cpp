#include "game/menus/dictionary/DictionaryMonsterLvChangeWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

void DictionaryMonsterLvChangeWindow::Start() { RefreshTexts(); }

void DictionaryMonsterLvChangeWindow::SetLevels(int vital, int attack, int defense) {
  lv_vital_ = vital;
  lv_attack_ = attack;
  lv_defense_ = defense;
}

void DictionaryMonsterLvChangeWindow::RefreshTexts() {
  const std::string max = "/" + std::to_string(lv_max);
  panel_widgets::SetText(lv_text_vital, std::to_string(lv_vital_) + max);
  panel_widgets::SetText(lv_text_attack, std::to_string(lv_attack_) + max);
  panel_widgets::SetText(lv_text_defense, std::to_string(lv_defense_) + max);
}

void DictionaryMonsterLvChangeWindow::Change(int& level, int by) {
  if (is_close_) return;
  level = std::clamp(level + by, lv_min, std::max(lv_min, lv_max));
  RefreshTexts();
}

void DictionaryMonsterLvChangeWindow::OnButtonClose() {
  if (is_close_) return;
  is_close_ = true;
  StartRoutine(Closing());
}

engine::Routine DictionaryMonsterLvChangeWindow::Closing() {
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwardsFromEnd();
  co_await engine::Seconds(0.5);
  const OnFinish finish = on_finish_;
  const int v = lv_vital_, a = lv_attack_, d = lv_defense_;
  world().Destroy(&object());
  if (finish) finish(v, a, d);
}

void DictionaryMonsterLvChangeWindow::Describe(engine::TypeBuilder<DictionaryMonsterLvChangeWindow>& t) {
  using W = DictionaryMonsterLvChangeWindow;
  t.Field("lv_text_attack", &W::lv_text_attack)
      .Field("lv_text_vital", &W::lv_text_vital)
      .Field("lv_text_defense", &W::lv_text_defense)
      .Field("tween", &W::tween)
      .Field("lv_max", &W::lv_max)
      .Field("lv_min", &W::lv_min)
      .Action("OnButtonClose", &W::OnButtonClose)
      .Action("OnButtonUpVital", &W::OnButtonUpVital)
      .Action("OnButtonDownVital", &W::OnButtonDownVital)
      .Action("OnButtonUpAttack", &W::OnButtonUpAttack)
      .Action("OnButtonDownAttack", &W::OnButtonDownAttack)
      .Action("OnButtonUpDefense", &W::OnButtonUpDefense)
      .Action("OnButtonDownDefense", &W::OnButtonDownDefense);
}

}  // namespace game
