#include "game/home/ConfigWindow.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/sound/Snd.h"
#include "game/net/URLAccess.h"

namespace game {

namespace {
constexpr float kTenth = 0.1f;
}  // namespace

void ConfigWindow::Start() {
  const ConfigData& config = world().State<GlobalData>().SaveData.configData;
  language_ = config.language;
  volume_bgm_ = config.volumeBGM;
  volume_se_ = config.volumeSE;
  Refresh();
}

void ConfigWindow::Refresh() {
  refreshing_ = true;
  if (engine::Dropdown* d = language_dropdown.Get()) d->SetValue(0, false);
  if (engine::Slider* s = volume_bgm.Get()) s->SetValue(volume_bgm_ * 10, false);
  if (engine::Slider* s = volume_se.Get()) s->SetValue(volume_se_ * 10, false);
  refreshing_ = false;
}

void ConfigWindow::OnLanguageChanged() {
  if (is_close_) return;
  language_ = LanguageType::Japanese;
}

void ConfigWindow::OnVolumeBGMChanged() {
  if (is_close_ || refreshing_) return;
  const engine::Slider* s = volume_bgm.Get();
  if (s == nullptr) return;
  volume_bgm_ = s->value * kTenth;
  Snd::SetMasterVolumeBGM(world(), volume_bgm_);
}

void ConfigWindow::OnVolumeSEChanged() {
  if (is_close_ || refreshing_) return;
  const engine::Slider* s = volume_se.Get();
  if (s == nullptr) return;
  volume_se_ = s->value * kTenth;
  Snd::SetMasterVolumeSE(world(), volume_se_);
  Snd::Play(world(), kSampleSound, Snd::CH::SE_ONESHOT);
}

void ConfigWindow::OnButtonOK() {
  if (is_close_) return;
  SaveData& save = world().State<GlobalData>().SaveData;
  // The game is in Japanese alone: whatever was saved or chosen, Japanese is saved.
  language_ = LanguageType::Japanese;
  save.configData.language = language_;
  save.configData.volumeBGM = volume_bgm_;
  save.configData.volumeSE = volume_se_;
  save.Save();
  is_close_ = true;
  StartRoutine(CloseWindow());
}

engine::Routine ConfigWindow::CloseWindow() {
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwardsFromEnd();
  co_await engine::Seconds(kCloseSeconds);
  if (on_finish_) on_finish_();
  world().Destroy(&object());
}

void ConfigWindow::OnButtonBackToTitle() {
  if (is_close_) return;
  engine::World* w = &world();
  DialogRoot::OpenDialog_YesNo(
      *w, 100021, 100022, 100023, 100024,
      [w] {
        Snd::Stop(*w);
        SceneControl::SetNowScene(*w, SceneControl::SCENE::TITLE);
      },
      nullptr);
}

void ConfigWindow::OnButtonTerms() { engine::UrlOpener::Of(world()).OpenURL(URLAccess::TERMS_URL(world())); }

void ConfigWindow::OnButtonLicense() {
  PrefabFactory::CreateFromResource(world(), "LicenseDialog", PrefabFactory::PrefabType::Dialog,
                                    [](engine::SceneObject*) {});
}

void ConfigWindow::Describe(engine::TypeBuilder<ConfigWindow>& t) {
  using C = ConfigWindow;
  t.Field("language_dropdown", &C::language_dropdown)
      .Field("volume_bgm", &C::volume_bgm)
      .Field("volume_se", &C::volume_se)
      .Field("tween", &C::tween)
      .Action("OnLanguageChanged", &C::OnLanguageChanged)
      .Action("OnVolumeBGMChanged", &C::OnVolumeBGMChanged)
      .Action("OnVolumeSEChanged", &C::OnVolumeSEChanged)
      .Action("OnButtonOK", &C::OnButtonOK)
      .Action("OnButtonBackToTitle", &C::OnButtonBackToTitle)
      .Action("OnButtonTerms", &C::OnButtonTerms)
      .Action("OnButtonLicense", &C::OnButtonLicense);
}

}  // namespace game
