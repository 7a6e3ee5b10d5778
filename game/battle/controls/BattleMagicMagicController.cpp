#include "game/battle/controls/BattleMagicMagicController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

void BattleMagicMagicController::Initialize(BattlePlayerController& player) {
  mst_magic_ = ControlMasters::TsukaimaMagic(world(), player.magicID());
  if (mst_magic_ == nullptr)
    world().log().Error("BattleMagicMagicController on '" + object().Path() + "': magic " +
                        std::to_string(player.magicID()) + " has no MstTsukaimaMagic row");
  Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  state_ = State::Standby;
}

void BattleMagicMagicController::Begin() {
  if (state_ == State::Standby && mst_magic_ != nullptr) state_ = State::Active;
}

void BattleMagicMagicController::FinishMagic() {
  if (state_ == State::Active) state_ = State::CoolTimeWait;
}

void BattleMagicMagicController::ForceEndCoolTime() {
  if (state_ == State::CoolTimeWait) state_ = State::Standby;
}

void BattleMagicMagicController::Describe(engine::TypeBuilder<BattleMagicMagicController>& t) {
  t.Action("OnUseMagic", &BattleMagicMagicController::Begin);
}

}  // namespace game
