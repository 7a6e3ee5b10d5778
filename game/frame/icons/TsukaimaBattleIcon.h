#pragma once
#include "game/frame/icons/IconBase.h"

namespace game {

// A familiar's battle thumbnail by familiar id: "TsukaimaBattleIcon" and the id in six digits.
class TsukaimaBattleIcon : public IconBase {
 public:
  void SetIcon(int id);
};

}  // namespace game
