#include "game/frame/dialogs/RewardDialog.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"

namespace game {

void RewardDialog::SetData(int item_id, int amount, DialogRoot::DialogCallBack on_close) {
  callback = std::move(on_close);
  SetText(amount_text, "x" + std::to_string(amount));
  if (ItemIcon* icon = item_icon.Get()) icon->SetIconWithoutFrame(item_id);
  if (const MstItem* row = world().State<MasterTables>().Get<MstItem>(item_id)) {
    SetText(item_name, row->name);
    SetText(item_description, row->effecttext);
  }
}

void RewardDialog::OnButtonOK() {
  if (state_ != STATE::WAIT) return;
  state_ = STATE::CLOSE;
  StartClosingScale(/*unscaled=*/false);
}

void RewardDialog::RunCompletion() {
  if (callback) callback();
}

void RewardDialog::Describe(engine::TypeBuilder<RewardDialog>& t) {
  t.Base<DialogBase>()
      .Field("item_icon", &RewardDialog::item_icon)
      .Field("amount_text", &RewardDialog::amount_text)
      .Field("item_name", &RewardDialog::item_name)
      .Field("item_description", &RewardDialog::item_description)
      .Action("OnButtonOK", &RewardDialog::OnButtonOK);
}

}  // namespace game
