#include "game/title/SignUpWindow.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/net/URLAccess.h"

namespace game {

void SignUpWindow::Start() {
  if (engine::Button* b = start_button.Get()) b->interactable = false;
}

void SignUpWindow::OnCheckChanged(bool is_on) {
  if (engine::Button* b = start_button.Get()) b->interactable = is_on;
}

void SignUpWindow::OnToggleChanged() {
  const engine::Toggle* t = toggle.Get();
  OnCheckChanged(t != nullptr && t->is_on);
}

void SignUpWindow::OnButtonTerms() { engine::UrlOpener::Of(world()).OpenURL(URLAccess::TERMS_URL(world())); }

void SignUpWindow::OnButtonPrivacyPolicy() {
  engine::UrlOpener::Of(world()).OpenURL(URLAccess::PRIVACYPOLICY_URL(world()));
}

void SignUpWindow::OnButtonStart() {
  if (is_close_) return;
  is_start_game_ = true;
  OnButtonClose();
}

void SignUpWindow::OnButtonClose() {
  if (is_close_) return;
  is_close_ = true;
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwards();
  StartRoutine(CloseWindow());
}

engine::Routine SignUpWindow::CloseWindow() {
  co_await engine::Seconds(0.5);
  DialogRoot::OnDialogEnd(world(), &object());
  if (on_finish_) on_finish_(is_start_game_);
  world().Destroy(&object());
}

void SignUpWindow::Describe(engine::TypeBuilder<SignUpWindow>& t) {
  t.Field("tween", &SignUpWindow::tween)
      .Field("start_button", &SignUpWindow::start_button)
      .Field("toggle", &SignUpWindow::toggle)
      .Action("OnToggleChanged", &SignUpWindow::OnToggleChanged)
      .Action("OnButtonTerms", &SignUpWindow::OnButtonTerms)
      .Action("OnButtonPrivacyPolicy", &SignUpWindow::OnButtonPrivacyPolicy)
      .Action("OnButtonClose", &SignUpWindow::OnButtonClose)
      .Action("OnButtonStart", &SignUpWindow::OnButtonStart);
}

}  // namespace game
