/*
 * Turns the step count into the displayed seconds and ends the battle when time is up. Update runs
 * per frame and asks the scene for the time-up; CoTimeup then shows the banner and leads to the
 * defeat.
 */
#include "game/battle/scene/BattleClock.h"

#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"

namespace game {

void BattleClock::Update(Scene_Battle& scene) const {
  BattleAreaInfoView* info = scene.area_info_view.Get();
  const int limit = scene.MstArea() ? scene.MstArea()->limitTime : 0;
  // Without an area the limit is 0.
  const int remaining = limit * kStepsPerSecond - controllable_cnt_;
  int shown = remaining / kStepsPerSecond;  // toward zero
  if (remaining <= -kStepsPerSecond && !MenuGameData::Instance(scene.world()).IsTutorial) {
    if (scene.IsAbleToTimeup()) scene.Timeup();
    shown = 0;
  }
  // Redraws only when the second changes. A negative value, as in the tutorial past the limit,
  // leaves the last number standing.
  if (info != nullptr && shown >= 0 && shown != info->TimePrev()) info->UpdateTime(shown);
}

engine::Routine BattleClock::CoTimeup(Scene_Battle& scene) {
  co_await engine::NextFrame();
  if (engine::SceneObject* banner = scene.timeup.Get()) banner->SetActive(true);
  co_await engine::Seconds(kTimeupBannerSeconds);
  if (engine::SceneObject* banner = scene.timeup.Get()) banner->SetActive(false);
  if (scene.State() == Scene_Battle::STATE::TIMEUP) scene.OnGameOver();
}

}  // namespace game
