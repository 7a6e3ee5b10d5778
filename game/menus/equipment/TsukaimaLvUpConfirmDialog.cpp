/*
 * Fills a confirmation dialog with a planned level-up and passes the player's answer on. SetData
 * writes the name and levels, then compares the owned amounts with those left after the plan to
 * build the item rows. OnButtonResult stores the answer and starts the closing; RunCompletion
 * later hands that stored answer to the callback. The callback therefore has to be set before the
 * closing ends.
 */
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/menus/equipment/ConsumeItemParamView.h"

namespace game {

void TsukaimaLvUpConfirmDialog::SetData(int mst_tsukaima_id, int level_before, int level_after,
                                        const LvUpItems& items) {
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  const MstTsukaima* tsukaima = tables.Get<MstTsukaima>(mst_tsukaima_id);
  // Leaves before anything is touched, so an unknown familiar keeps the texts and rows as they
  // were.
  if (tsukaima == nullptr) return;
  SetText(tsukaima_name, tsukaima->name);
  SetText(tsukaima_lv_before, std::to_string(level_before));
  SetText(tsukaima_lv_after, std::to_string(level_after));

  // Rows of an earlier call are destroyed and the list emptied first, because its size gives the
  // position of the next row.
  for (const auto& row : consume_items_)
    if (ConsumeItemParamView* v = row.Get()) w.Destroy(&v->object());
  consume_items_.clear();
  engine::SceneObject* source = item_source.Get();
  for (const auto& [item_id, after] : items) {
    const MstItem* item = tables.Get<MstItem>(item_id);
    if (item == nullptr) continue;
    // Read from the inventory at this moment, so SetData must run before the plan is applied;
    // afterwards both amounts would match and the rows would be missing.
    const int before = PlayerItemManager::GetItemAmount(w, item_id);
    if (item->type == ItemType::Exp) {
      // The Exp row is a fixed widget and is filled even when its amount does not change.
      if (ConsumeItemParamView* v = exp_consume.Get()) v->SetData(item_id, before, after);
      continue;
    }
    // An unchanged item gets no row: 12 owned and 12 left is skipped, 12 owned and 9 left is
    // listed.
    if (before == after || source == nullptr || !source->CanClone()) continue;
    engine::SceneObject* copy = w.Clone(*source, source->parent());
    if (copy == nullptr) continue;
    copy->SetActive(true);
    ConsumeItemParamView* view = copy->GetComponentInChildren<ConsumeItemParamView>(true);
    if (view == nullptr) {
      w.Destroy(copy);
      continue;
    }
    // The rows stack downwards from the template's place.
    if (engine::RectTransform* from = engine::RectTransform::Of(*source))
      if (engine::RectTransform* r = engine::RectTransform::Of(*copy))
        r->SetAnchoredPosition(
            {from->AnchoredPosition().x,
             from->AnchoredPosition().y - from->Size().y * static_cast<float>(consume_items_.size())});
    view->SetData(item_id, before, after);
    // Added after placement, so skipped items leave no gap. With a template at y -20 and height
    // 40, the third row sits at -20 - 40 * 2 = -100.
    consume_items_.emplace_back(view);
  }
  if (source != nullptr) source->SetActive(false);
}

void TsukaimaLvUpConfirmDialog::OnButtonResult(bool flag) {
  // Any state other than WAIT drops the answer, and the change to CLOSE below makes the first
  // answer final.
  if (state_ != STATE::WAIT) return;
  flag_ = flag;
  state_ = STATE::CLOSE;
  StartClosingScale(false);
}

void TsukaimaLvUpConfirmDialog::RunCompletion() {
  // The callback is optional; without one the dialog closes and the answer goes nowhere.
  if (callback_) callback_(flag_);
}

void TsukaimaLvUpConfirmDialog::Describe(engine::TypeBuilder<TsukaimaLvUpConfirmDialog>& t) {
  using D = TsukaimaLvUpConfirmDialog;
  t.Base<DialogBase>()
      .Field("exp_consume", &D::exp_consume)
      .Field("item_source", &D::item_source)
      .Field("tsukaima_name", &D::tsukaima_name)
      .Field("tsukaima_lv_before", &D::tsukaima_lv_before)
      .Field("tsukaima_lv_after", &D::tsukaima_lv_after)
      .Action("OnButtonResult", &D::OnButtonResult);
}

}  // namespace game
