#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/menus/equipment/LvUpItems.h"

namespace game {

class ConsumeItemParamView;

// Asks for a planned level-up: the familiar's name, its total level before
// and after, the experience-orb row and one row per other item whose owned
// amount the plan changes. The first answer given once the opening animation
// has ended closes it (the body scaled to 0 in 0.5 s, ease-in-exponential);
// at the end the dialog host is told, the callback receives the answer and
// the dialog is destroyed. Answers during the opening, a second answer and
// answers while closing are ignored.
class TsukaimaLvUpConfirmDialog : public DialogBase {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaLvUpConfirmDialog>& t);
  // true: accepted.
  using TsukaimaLvUpResult = std::function<void(bool)>;

  engine::Ref<ConsumeItemParamView> exp_consume;
  engine::Ref<engine::SceneObject> item_source;  // row template of the other items, hidden after use
  engine::Ref<engine::Text> tsukaima_name;
  engine::Ref<engine::Text> tsukaima_lv_before;
  engine::Ref<engine::Text> tsukaima_lv_after;

  // items: the amounts left after the plan; the amounts before are the owned
  // ones now. Without the familiar's master row nothing is shown.
  void SetData(int mst_tsukaima_id, int level_before, int level_after, const LvUpItems& items);
  void SetCallback(TsukaimaLvUpResult callback) { callback_ = std::move(callback); }
  void OnButtonResult(bool flag);
  // The rows made from the item template, in the order of the items.
  const std::vector<engine::Ref<ConsumeItemParamView>>& ConsumeItems() const { return consume_items_; }

 protected:
  void RunCompletion() override;

 private:
  TsukaimaLvUpResult callback_;
  std::vector<engine::Ref<ConsumeItemParamView>> consume_items_;
  bool flag_ = false;
};

}  // namespace game
