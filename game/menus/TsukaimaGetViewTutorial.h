#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/menus/TsukaimaGetView.h"

namespace game {

// The tutorial's lighter presentation: the names only, no icon and no
// figure. It never opens the shutter: it waits until the tower scene has
// opened it, then runs as the full view does.
class TsukaimaGetViewTutorial : public TsukaimaGetViewBase {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaGetViewTutorial>& t);
  // The item without a familiar row ends the view at once.
  void SetInfo(int item_id);

 private:
  engine::Routine Presentation();
};

}  // namespace game
