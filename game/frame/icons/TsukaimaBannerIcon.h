#pragma once
#include "game/frame/icons/IconBase.h"

namespace game {

// A familiar's banner by familiar id: "TsukaimaBanner" and the id in six
// digits, from the bundles or (SetIconFromResource, the tutorial) from the
// built-in resources.
class TsukaimaBannerIcon : public IconBase {
 public:
  void SetIcon(int id);
  void SetIconFromResource(int id);
};

}  // namespace game
