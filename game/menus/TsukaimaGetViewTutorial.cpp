#include "game/menus/TsukaimaGetViewTutorial.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/MstFamiliarRecords.h"

namespace game {

void TsukaimaGetViewTutorial::SetInfo(int item_id) {
  const MstTsukaima* row = FindRow(item_id);
  if (row == nullptr) {
    End();
    return;
  }
  ShowNames(*row);
  StartRoutine(Presentation());
}

engine::Routine TsukaimaGetViewTutorial::Presentation() {
  while (!IsShutterOpen()) co_await engine::NextFrame();
  co_await AfterOpening();
}

void TsukaimaGetViewTutorial::Describe(engine::TypeBuilder<TsukaimaGetViewTutorial>& t) {
  t.Base<TsukaimaGetViewBase>();
}

}  // namespace game
