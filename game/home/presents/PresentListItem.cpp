#include "game/home/presents/PresentListItem.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"

namespace game {

void PresentListItem::SetData(const PresentData& present) {
  const MstItem* item = world().State<MasterTables>().Get<MstItem>(present.item_id);
  if (item == nullptr) return;
  if (engine::Text* t = item_name.Get()) t->text = item->name;
  if (ItemIcon* icon = item_icon.Get()) icon->SetIconWithoutFrame(present.item_id);
  if (engine::Text* t = amount.Get()) t->text = "x" + std::to_string(present.amount);
  if (engine::Text* t = description.Get()) t->text = present.message;
}

void PresentListItem::Describe(engine::TypeBuilder<PresentListItem>& t) {
  using C = PresentListItem;
  t.Field("item_name", &C::item_name)
      .Field("description", &C::description)
      .Field("item_icon", &C::item_icon)
      .Field("amount", &C::amount);
}

}  // namespace game
