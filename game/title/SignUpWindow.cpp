#include "game/title/SignUpWindow.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/net/URLAccess.h"

namespace game {

void SignUpWindow::Start() {
  if (engine::Button* b = _StartButton.Get()) b->interactable = false;
}

void SignUpWindow::OnCheckChanged(bool is_on) {
  if (engine::Button* b = _StartButton.Get()) b->interactable = is_on;
}

void SignUpWindow::OnToggleChanged() {
  const engine::Toggle* t = _Toggle.Get();
  OnCheckChanged(t != nullptr && t->is_on);
}

void SignUpWindow::OnButtonTerms() { engine::UrlOpener::Of(world()).OpenURL(URLAccess::TERMS_URL(world())); }

void SignUpWindow::OnButtonPrivacyPolicy() {
  engine::UrlOpener::Of(world()).OpenURL(URLAccess::PRIVACYPOLICY_URL(world()));
}

void SignUpWindow::OnButtonStart() {
  if (_IsClose) return;
  _IsStartGame = true;
  OnButtonClose();
}

void SignUpWindow::OnButtonClose() {
  if (_IsClose) return;
  _IsClose = true;
  if (engine::TweenAnimation* t = _Tween.Get()) t->PlayBackwards();
  StartRoutine(CloseWindow());
}

engine::Routine SignUpWindow::CloseWindow() {
  co_await engine::Seconds(0.5);
  DialogRoot::OnDialogEnd(world(), &object());
  if (_OnFinish) _OnFinish(_IsStartGame);
  world().Destroy(&object());
}

void SignUpWindow::Describe(engine::TypeBuilder<SignUpWindow>& t) {
  t.Field("tween", &SignUpWindow::_Tween)
      .Field("start_button", &SignUpWindow::_StartButton)
      .Field("toggle", &SignUpWindow::_Toggle)
      .Action("OnToggleChanged", &SignUpWindow::OnToggleChanged)
      .Action("OnButtonTerms", &SignUpWindow::OnButtonTerms)
      .Action("OnButtonPrivacyPolicy", &SignUpWindow::OnButtonPrivacyPolicy)
      .Action("OnButtonClose", &SignUpWindow::OnButtonClose)
      .Action("OnButtonStart", &SignUpWindow::OnButtonStart);
}

}  // namespace game
