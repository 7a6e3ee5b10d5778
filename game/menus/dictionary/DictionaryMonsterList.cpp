#include "game/menus/dictionary/DictionaryMonsterList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/menus/dictionary/DictionaryListCells.h"
#include "game/menus/dictionary/DictionaryWindow.h"
#include "game/menus/dictionary/EnemyParamView.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

void DictionaryMonsterListCell::SetData(DictionaryWindow* window, int enemy_id) {
  dictionary_window_ = engine::Ref<DictionaryWindow>(window);
  enemy_id_ = enemy_id;
  engine::World& w = world();
  const SaveIntMap& counts = w.State<GlobalData>().SaveData.battleData.enemyDefeatCountList;
  const int* count = counts ? counts->Find(enemy_id) : nullptr;
  EnemyParamView* view = enemy_param_view.Get();
  if (count != nullptr && *count != 0) {
    panel_widgets::SetActive(param_root, true);
    if (view == nullptr) return;
    const DictionaryWindow::DisplayLevels& levels = DictionaryWindow::Levels(w);
    view->SetEnemy(enemy_id);
    view->Apply(levels.vital, levels.attack, levels.defense);
  } else {
    panel_widgets::SetActive(param_root, false);
    if (view != nullptr) view->SetEnemySecret(enemy_id);
  }
}

void DictionaryMonsterListCell::OnButtonMonster() {
  if (DictionaryWindow* w = dictionary_window_.Get()) w->OpenMonsterDetail(enemy_id_);
}

void DictionaryMonsterListCell::Describe(engine::TypeBuilder<DictionaryMonsterListCell>& t) {
  t.Field("enemy_param_view", &DictionaryMonsterListCell::enemy_param_view)
      .Field("param_root", &DictionaryMonsterListCell::param_root)
      .Action("OnButtonMonster", &DictionaryMonsterListCell::OnButtonMonster);
}

void DictionaryMonsterList::Start() {
  item_list_.clear();
  for (const MstEnemy& e : world().State<MasterTables>().Instance<MstEnemy>().DataList())
    if (e.mst_id < kLastListedId) item_list_.push_back(e.mst_id);
  std::stable_sort(item_list_.begin(), item_list_.end());
  Refresh();
}

void DictionaryMonsterList::Refresh() {
  const engine::Ref<DictionaryMonsterList> self(this);
  dictionary_cells::Fill(list_view.Get(), scroll_view, cell_source, initialized_,
                         static_cast<int>(item_list_.size()), [self](engine::SceneObject& cell, int index) {
                           DictionaryMonsterList* list = self.Get();
                           auto* c = cell.GetComponent<DictionaryMonsterListCell>();
                           if (list == nullptr || c == nullptr || index < 0 ||
                               index >= static_cast<int>(list->item_list_.size()))
                             return;
                           c->SetData(list->dictionary_window.Get(), list->item_list_[index]);
                         });
}

void DictionaryMonsterList::Describe(engine::TypeBuilder<DictionaryMonsterList>& t) {
  t.Field("list_view", &DictionaryMonsterList::list_view)
      .Field("scroll_view", &DictionaryMonsterList::scroll_view)
      .Field("cell_source", &DictionaryMonsterList::cell_source)
      .Field("dictionary_window", &DictionaryMonsterList::dictionary_window);
}

}  // namespace game
