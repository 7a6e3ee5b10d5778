#include "game/story/BattleTalkController.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Routine.h"

namespace game {

void BattleTalkController::StartEvent(const MstBattleTalkGroup& group, OnFinish on_finish) {
  if (playing_) {
    world().log().Warning("BattleTalkController: talk group " + std::to_string(group.mst_id) +
                          " asked for while group " + std::to_string(group_id_) + " plays; it is skipped");
    if (on_finish) on_finish();
    return;
  }
  playing_ = true;
  group_id_ = group.mst_id;
  world().log().Info("BattleTalkController: talk group " + std::to_string(group.mst_id));
  StartRoutine(Play(std::move(on_finish)));
}

engine::Routine BattleTalkController::Play(OnFinish on_finish) {
  co_await engine::NextFrame();
  playing_ = false;
  if (on_finish) on_finish();
}

void BattleTalkController::Describe(engine::TypeBuilder<BattleTalkController>&) {}

}  // namespace game
