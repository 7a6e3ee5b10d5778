#pragma once
#include "engine/core/Ref.h"
#include "game/frame/icons/IconBase.h"
#include "game/frame/icons/ItemIconCommonBase.h"

namespace game {

// An item's icon by item id: "ItemIcon" and the id in six digits, shown with
// its back and frame (SetIcon) or without them (SetIconWithoutFrame).
class ItemIcon : public IconBase {
 public:
  void SetIcon(int id);
  void SetIconWithoutFrame(int id);
  // True once the arrived icon's ItemIconCommonBase has been found.
  bool IsReady() const { return static_cast<bool>(common_base_); }
  ItemIconCommonBase* CommonBase() const { return common_base_.Get(); }

 private:
  void Load(int id, bool with_frame);
  engine::Ref<ItemIconCommonBase> common_base_;
};

}  // namespace game
