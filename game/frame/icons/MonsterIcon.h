#pragma once
#include "game/frame/icons/IconBase.h"

namespace game {

// An enemy's picture by enemy id: "MonsterIcon" and the id in eight digits.
class MonsterIcon : public IconBase {
 public:
  void SetIcon(int id);
};

}  // namespace game
