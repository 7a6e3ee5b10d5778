#include "game/frame/widgets/OutGameButton.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/GlobalData.h"
#include "game/data/ParamCurve.h"
#include "game/frame/widgets/LongPushButton.h"

namespace game {

void OutGameButton::Start() {
  if (is_initialized_) return;
  auto* button = object().GetComponent<engine::Button>();
  if (button == nullptr) return;
  is_initialized_ = true;
  if (!sound.empty()) {
    auto* source = object().AddComponent<engine::AudioSource>();
    source->play_on_awake = false;
    source->SetClip(world().State<engine::AudioClips>().Load(sound));
    if (!source->Clip())
      world().log().Error("OutGameButton '" + object().Path() + "': no clip at '" + sound + "'");
    source_.Reset(source);
  }
  const engine::Ref<OutGameButton> self(this);
  on_click_event = std::move(button->on_click);
  button->on_click = engine::DesignerEvent();
  button->on_click.AddListener([self] {
    if (OutGameButton* b = self.Get()) b->OnClick();
  });
  if (auto* long_push = object().GetComponent<LongPushButton>()) {
    on_long_click_event = std::move(long_push->on_long_press);
    long_push->on_long_press = engine::DesignerEvent();
    long_push->on_long_press.AddListener([self] {
      if (OutGameButton* b = self.Get()) b->OnLongPress();
    });
  }
  image_.Reset(object().GetComponent<engine::Image>());
}

void OutGameButton::OnClick() {
  world().log().Info("OnClick:" + object().name());
  if (pushed_) return;
  const engine::Ref<OutGameButton> self(this);
  on_click_event.Invoke(object());
  if (self) PressMove();
}

void OutGameButton::OnLongPress() {
  const engine::Ref<OutGameButton> self(this);
  on_long_click_event.Invoke(object());
  if (self) PressMove();
}

void OutGameButton::PressMove() {
  engine::SceneObject& o = object();
  auto& tweens = engine::TweenSystem::Of(world());
  const float z = o.LocalScale().z;
  o.SetLocalScale({1, 1, o.LocalScale().z});
  auto& seq = tweens.NewSequence();
  seq.Append(tweens.Scale(&o, {scale, scale, z}, 0.2f));
  seq.Append(tweens.Scale(&o, {1, 1, z}, 0.2f));
  seq.SetEase(engine::Ease::OutBounce).SetLink(&o);
  if (engine::AudioSource* source = source_.Get(); source && !sound.empty()) {
    const float setting = world().State<GlobalData>().SaveData.configData.volumeSE;
    const ParamCurve* curves = ParamCurve::Instance(world());
    source->SetVolume(curves ? curves->curve_sound_volume.Evaluate(setting) : setting);
    source->Play();
  }
  if (next_pushable_time > 0) {
    SetLocked(true);
    StartRoutine(Unlock());
  }
}

engine::Routine OutGameButton::Unlock() {
  co_await engine::Seconds(next_pushable_time);
  SetLocked(false);
}

void OutGameButton::SetLocked(bool locked) {
  pushed_ = locked;
  if (engine::Image* image = image_.Get()) image->raycast_target = !locked;
}

void OutGameButton::OnDisable() { SetLocked(false); }

void OutGameButton::Describe(engine::TypeBuilder<OutGameButton>& t) {
  t.Field("sound", &OutGameButton::sound)
      .Field("scale", &OutGameButton::scale)
      .Field("next_pushable_time", &OutGameButton::next_pushable_time);
}

}  // namespace game
