#pragma once
#include "game/frame/icons/IconBase.h"

namespace game {

// A battle card by battle-item id: "BattleCardIcon" and the id in six digits.
class BattleCardIcon : public IconBase {
 public:
  void SetIcon(int id);
};

}  // namespace game
