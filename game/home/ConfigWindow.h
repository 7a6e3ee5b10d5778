#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"
#include "game/data/SaveRecords.h"

namespace game {

// The settings window "Config": the music and effect volumes in tenths (0
// to 10), in effect at once while the sliders move and saved by OK with the
// language, which stays Japanese whatever the dropdown shows. It also opens
// the terms page and the licence window, and returns to the title after a
// yes/no question without saving. Once OK has been pressed the window is
// closing and its controls do nothing.
class ConfigWindow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ConfigWindow>& t);
  using OnFinish = std::function<void()>;
  static constexpr int kSampleSound = 1025;
  static constexpr double kCloseSeconds = 0.5;

  engine::Ref<engine::Dropdown> language_dropdown;
  engine::Ref<engine::Slider> volume_bgm;
  engine::Ref<engine::Slider> volume_se;
  engine::Ref<engine::TweenAnimation> tween;

  void Start() override;
  void SetFinishEvent(OnFinish on_finish) { on_finish_ = std::move(on_finish); }

  void OnLanguageChanged();
  void OnVolumeBGMChanged();
  void OnVolumeSEChanged();
  void OnButtonOK();
  void OnButtonBackToTitle();
  void OnButtonTerms();
  void OnButtonLicense();

  bool IsClose() const { return is_close_; }
  float VolumeBGM() const { return volume_bgm_; }
  float VolumeSE() const { return volume_se_; }

 private:
  void Refresh();
  engine::Routine CloseWindow();

  OnFinish on_finish_;
  LanguageType language_ = LanguageType::Japanese;
  float volume_bgm_ = 1;
  float volume_se_ = 1;
  bool is_close_ = false;
  bool refreshing_ = false;  // the sliders are being set from the save, not moved
};

}  // namespace game
