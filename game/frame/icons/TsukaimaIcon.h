#pragma once
#include "game/frame/icons/IconBase.h"

namespace game {

// A familiar's icon by familiar id: "TsukaimaIcon" and the id in six digits.
class TsukaimaIcon : public IconBase {
 public:
  void SetIcon(int id);
};

}  // namespace game
