#include "game/menus/dictionary/DictionaryWindow.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/dictionary/DictionaryMonsterList.h"
#include "game/menus/dictionary/EnemyDetailWindow.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

DictionaryWindow::DisplayLevels& DictionaryWindow::Levels(engine::World& world) {
  return world.State<DisplayLevels>();
}

int DictionaryWindow::GetVital() const { return Levels(world()).vital; }
int DictionaryWindow::GetAttack() const { return Levels(world()).attack; }
int DictionaryWindow::GetDefense() const { return Levels(world()).defense; }

void DictionaryWindow::Start() {
  panel_widgets::SetActive(root_dictionary_monster, false);
  if (engine::TabGroup* tabs = tab_group.Get()) tabs->Select(kTabItem);
  ShowTab(kTabItem);
}

void DictionaryWindow::ShowTab(int index) {
  if (engine::TabGroup* tabs = tab_group.Get()) tabs->Select(index);
  panel_widgets::SetActive(root_dictionary_item, index == kTabItem);
  panel_widgets::SetActive(root_dictionary_monster, index == kTabMonster);
}

void DictionaryWindow::OnClickTabItem() {
  if (is_monster_detail_) return;
  ShowTab(kTabItem);
}

void DictionaryWindow::OnClickTabMonster() {
  if (is_monster_detail_) return;
  ShowTab(kTabMonster);
}

void DictionaryWindow::OnButtonBack() {
  if (is_close_ || is_monster_detail_) return;
  is_close_ = true;
  StartRoutine(Closing());
}

engine::Routine DictionaryWindow::Closing() {
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwardsFromEnd();
  co_await engine::Seconds(0.5);
  const OnFinish finish = on_finish_;
  world().Destroy(&object());
  if (finish) finish();
}

void DictionaryWindow::OpenMonsterDetail(int enemy_id) {
  if (is_monster_detail_ || is_close_) return;
  is_monster_detail_ = true;
  PrefabFactory::CreateFor(
      *this, "EnemyDetailWindow", PrefabFactory::PrefabType::Dialog,
      [enemy_id](DictionaryWindow& self, engine::SceneObject* created) {
        auto* detail = created ? created->GetComponent<EnemyDetailWindow>() : nullptr;
        if (detail == nullptr) {
          if (created != nullptr) self.world().Destroy(created);
          self.is_monster_detail_ = false;
          return;
        }
        const DisplayLevels& levels = Levels(self.world());
        detail->SetEnemy(enemy_id);
        detail->SetLevel(levels.vital, levels.attack, levels.defense);
        detail->SetCallback(BindToOwner(self, [](DictionaryWindow& s, int v, int a, int d) {
          s.is_monster_detail_ = false;
          Levels(s.world()) = {v, a, d};
          if (DictionaryMonsterList* list = s.monster_list.Get()) list->Refresh();
        }));
      });
}

void DictionaryWindow::Describe(engine::TypeBuilder<DictionaryWindow>& t) {
  using W = DictionaryWindow;
  t.Field("root_dictionary_item", &W::root_dictionary_item)
      .Field("root_dictionary_monster", &W::root_dictionary_monster)
      .Field("tab_group", &W::tab_group)
      .Field("tween", &W::tween)
      .Field("monster_list", &W::monster_list)
      .Action("OnClickTabItem", &W::OnClickTabItem)
      .Action("OnClickTabMonster", &W::OnClickTabMonster)
      .Action("OnButtonBack", &W::OnButtonBack);
}

}  // namespace game
