#include "game/battle/scene/BattleFinish.h"

#include "engine/core/World.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
constexpr int kSoundDefeat = 1030;
constexpr int kSoundFinish = 1014;
// The music's fade step per frame toward silence.
constexpr float kMusicFadeStep = -0.01f;
}  // namespace

engine::Routine BattleFinish::Run(Scene_Battle& scene, BattleResultController::Mode mode) {
  engine::World& w = scene.world();
  scene.SetState(Scene_Battle::STATE::GAMEOVER);
  co_await engine::NextFrame();
  if (mode == BattleResultController::Mode::Lose) {
    scene.updateCamera(Scene_Battle::CameraState::Dead);
    BattleObject::PlayBattleSE(w, kSoundDefeat);
    scene.SetTimeScale(kSlowMotionTimeScale);
    co_await engine::Seconds(kSlowMotionSeconds);
    scene.SetTimeScale(1.0f);
  }
  if (engine::SceneObject* banner = scene.game_finish.Get()) banner->SetActive(true);
  BattleObject::PlayBattleSE(w, kSoundFinish);
  Snd::Fade(w, Snd::CH::BGM, kMusicFadeStep, false);
  co_await engine::Seconds(kBannerSeconds);
  if (engine::SceneObject* banner = scene.game_finish.Get()) banner->SetActive(false);
  scene.SetState(Scene_Battle::STATE::RESULT);
  scene.result_mode_ = mode;
  engine::Ref<Scene_Battle> self(&scene);
  BattleResultController::Create(w, mode, [self] {
    if (Scene_Battle* s = self.Get()) s->OnFinishResult();
  });
}

}  // namespace game
