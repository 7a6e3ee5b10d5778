#include "game/frame/SceneController.h"

#include <string>

#include "engine/core/World.h"
#include "game/frame/Fader.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

void SceneControllerBase::OpenNoticeThen(int title, int body, int button, std::function<void()> then) {
  if (DialogRoot::OpenDialog_OK(world(), title, body, button, then) != nullptr) return;
  world().log().Error(TypeName() + ": the notice " + std::to_string(title) +
                      " could not be opened; its close step runs now");
  if (then) then();
}

engine::RoutineId SceneControllerBase::LeaveTo(SceneControl::SCENE scene, std::function<void()> at_close) {
  Fader::FadeOut(world());
  return StartRoutine(CloseThenLeave(scene, std::move(at_close)));
}

engine::Routine SceneControllerBase::CloseThenLeave(SceneControl::SCENE scene,
                                                    std::function<void()> at_close) {
  // Checked on fixed steps, where the shutter moves, so the request goes out
  // on the step the shutter ends.
  while (!Fader::isEnd(world())) co_await engine::NextFixedStep();
  if (at_close) at_close();
  SceneControl::SetNowScene(world(), scene);
}

}  // namespace game
