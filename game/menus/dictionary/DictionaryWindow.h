#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/TabGroup.h"
#include "engine/ui/TweenAnimation.h"

namespace game {

class DictionaryMonsterList;

// The dictionary ("Dictionary"): the items held and every monster, on two
// tabs. The three display levels of the monsters are held by the World for
// the whole run (0 at the start, never saved) and shared by every dictionary
// window. While a monster's detail window is loading or open, the tabs, back
// and other cells do nothing.
class DictionaryWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DictionaryWindow>& t);
  using OnFinish = std::function<void()>;
  static constexpr int kTabItem = 0;
  static constexpr int kTabMonster = 1;

  // The display levels of the run.
  struct DisplayLevels {
    int vital = 0;
    int attack = 0;
    int defense = 0;
  };

  engine::Ref<engine::SceneObject> root_dictionary_item;
  engine::Ref<engine::SceneObject> root_dictionary_monster;
  engine::Ref<engine::TabGroup> tab_group;  // pages: items 0, monsters 1
  engine::Ref<engine::TweenAnimation> tween;
  engine::Ref<DictionaryMonsterList> monster_list;

  void Start() override;
  // Runs once the window has closed.
  void SetFinishEvent(OnFinish on_finish) { on_finish_ = std::move(on_finish); }
  int GetVital() const;
  int GetAttack() const;
  int GetDefense() const;
  static DisplayLevels& Levels(engine::World& world);

  void OpenMonsterDetail(int enemy_id);
  void OnClickTabItem();
  void OnClickTabMonster();
  void OnButtonBack();

  bool IsClose() const { return is_close_; }
  bool IsMonsterDetail() const { return is_monster_detail_; }

 private:
  void ShowTab(int index);
  engine::Routine Closing();
  bool is_close_ = false;
  bool is_monster_detail_ = false;
  OnFinish on_finish_;
};

}  // namespace game
