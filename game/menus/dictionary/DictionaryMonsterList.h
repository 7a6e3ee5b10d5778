#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/ScrollView.h"

namespace game {

class DictionaryWindow;
class EnemyParamView;

// One row of the monster dictionary: a monster defeated at least once shows
// its values at the window's display levels; any other shows its icon in
// black and "????????", with param_root hidden. Its button opens the
// monster's detail.
class DictionaryMonsterListCell : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryMonsterListCell>& t);
  engine::Ref<EnemyParamView> enemy_param_view;
  engine::Ref<engine::SceneObject> param_root;  // what only a defeated monster shows

  void SetData(DictionaryWindow* window, int enemy_id);
  void OnButtonMonster();
  int EnemyId() const { return enemy_id_; }

 private:
  engine::Ref<DictionaryWindow> dictionary_window_;
  int enemy_id_ = 0;
};

// Every monster below id 990000, by id ascending, one cell a row copied from
// the hidden cell source; the scroll view is shown only when there is a row.
class DictionaryMonsterList : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryMonsterList>& t);
  static constexpr int kLastListedId = 990000;  // ids from here on are never listed

  engine::Ref<engine::RecyclingList> list_view;
  engine::Ref<engine::SceneObject> scroll_view;
  engine::Ref<engine::SceneObject> cell_source;  // the cell template "Item", hidden
  engine::Ref<DictionaryWindow> dictionary_window;

  void Start() override;
  // Rebinds every shown cell (at the window's current display levels).
  void Refresh();
  const std::vector<int>& Entries() const { return item_list_; }

 private:
  std::vector<int> item_list_;  // monster ids
  bool initialized_ = false;
};

}  // namespace game
