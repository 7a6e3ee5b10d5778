#include "game/menus/dictionary/EnemyDetailWindow.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/dictionary/DictionaryMonsterLvChangeWindow.h"
#include "game/menus/dictionary/EnemyParamView.h"

namespace game {

void EnemyDetailWindow::SetEnemy(int enemy_id) {
  if (EnemyParamView* p = enemy_param.Get()) p->SetEnemy(enemy_id);
}

void EnemyDetailWindow::SetLevel(int vital, int attack, int defense) {
  vital_ = vital;
  attack_ = attack;
  defense_ = defense;
  Apply();
}

void EnemyDetailWindow::Apply() {
  if (EnemyParamView* p = enemy_param.Get()) p->Apply(vital_, attack_, defense_);
}

void EnemyDetailWindow::OnButtonLvChange() {
  if (is_close_ || is_open_lv_change_) return;
  is_open_lv_change_ = true;
  PrefabFactory::CreateFor(
      *this, "EnemyLvChangeWindow", PrefabFactory::PrefabType::Dialog,
      [](EnemyDetailWindow& self, engine::SceneObject* created) {
        auto* window = created ? created->GetComponent<DictionaryMonsterLvChangeWindow>() : nullptr;
        if (window == nullptr) {
          if (created != nullptr) self.world().Destroy(created);
          self.is_open_lv_change_ = false;
          return;
        }
        window->SetLevels(self.vital_, self.attack_, self.defense_);
        window->RefreshTexts();
        window->SetCallback(BindToOwner(self, [](EnemyDetailWindow& s, int v, int a, int d) {
          s.is_open_lv_change_ = false;
          s.SetLevel(v, a, d);
        }));
      });
}

void EnemyDetailWindow::OnButtonClose() {
  if (is_close_ || is_open_lv_change_) return;
  is_close_ = true;
  StartRoutine(Closing());
}

engine::Routine EnemyDetailWindow::Closing() {
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwardsFromEnd();
  co_await engine::Seconds(0.5);
  const OnFinish finish = on_finish_;
  const int v = vital_, a = attack_, d = defense_;
  world().Destroy(&object());
  if (finish) finish(v, a, d);
}

void EnemyDetailWindow::Describe(engine::TypeBuilder<EnemyDetailWindow>& t) {
  using W = EnemyDetailWindow;
  t.Field("tween", &W::tween)
      .Field("enemy_param", &W::enemy_param)
      .Action("OnButtonClose", &W::OnButtonClose)
      .Action("OnButtonLvChange", &W::OnButtonLvChange);
}

}  // namespace game
