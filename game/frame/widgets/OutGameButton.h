#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

// Added beside a menu button: takes over the button's click handlers (and a
// LongPushButton's long-press handlers on the same object) and runs them
// itself, followed by a press bounce, its own click sound and a re-press
// lock. Clicks are ignored while the lock is on; long presses are not.
class OutGameButton : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<OutGameButton>& t);
  std::string sound;                // clip resource path ("Sounds/se_click"); empty: silent
  float scale = 1.1f;               // the press bounce's scale
  float next_pushable_time = 0.5f;  // seconds of scaled time; 0: no lock
  // The handlers taken over from the button and the long-press button.
  engine::DesignerEvent on_click_event;
  engine::DesignerEvent on_long_click_event;

  void Start() override;
  void OnDisable() override;

  // The handlers installed on the button and the long-press button.
  void OnClick();
  void OnLongPress();
  // The re-press lock is on.
  bool IsPushed() const { return pushed_; }
  engine::AudioSource* Source() const { return source_.Get(); }

 private:
  void PressMove();
  engine::Routine Unlock();
  void SetLocked(bool locked);
  engine::Ref<engine::AudioSource> source_;
  engine::Ref<engine::Image> image_;
  bool pushed_ = false;
  bool is_initialized_ = false;
};

}  // namespace game
