#include "game/battle/skills/SkillTimelineObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/timeline/Timeline.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/frame/sound/Snd.h"

namespace game {

BattleTsukaimaObject* SkillTimelineObject::Tsukaima() const { return tsukaima_.Get(); }

void SkillTimelineObject::Play(BattleTsukaimaObject* tsukaima) {
  if (state_ != State::None) return;
  state_ = State::Playing;
  tsukaima_.Reset(tsukaima);
  if (engine::AudioTimeline* sound = director_sound.Get()) {
    engine::World* w = &world();
    sound->SetCuePlayer([w](const engine::AudioCue& cue) {
      Snd::Play(*w, cue.sound_id, static_cast<Snd::CH>(cue.channel), cue.loop);
    });
    sound->SetSpeed(1);
    sound->Play();
  }
  engine::Timeline* effects = director.Get();
  if (effects == nullptr) {
    world().log().Error("SkillTimelineObject on '" + object().Path() +
                        "': no effects timeline to play; it ends at once");
    Finish();
    return;
  }
  time_ = effects->Time();
  effects->stopped.AddListener([this] { Finish(); });
}

void SkillTimelineObject::Pause() {
  if (state_ != State::Playing) return;
  engine::AudioTimeline* sound = director_sound.Get();
  if (sound != nullptr && !sound->IsPlaying()) return;
  is_pause_ = true;
  if (sound != nullptr) sound->SetSpeed(0);
}

void SkillTimelineObject::Resume() {
  if (state_ != State::Playing) return;
  engine::AudioTimeline* sound = director_sound.Get();
  if (sound != nullptr && !sound->IsPlaying()) return;
  is_pause_ = false;
  if (sound != nullptr) sound->SetSpeed(1);
}

void SkillTimelineObject::FixedUpdate() {
  if (state_ != State::Playing || is_pause_) return;
  if (!BattleObject::IsBattleControlable(world())) return;
  engine::Timeline* effects = director.Get();
  if (effects == nullptr) return;
  time_ += kStepSeconds;
  effects->Evaluate(time_);
  if (time_ >= effects->duration) effects->Stop();
}

void SkillTimelineObject::Finish() {
  if (state_ == State::Finish) return;
  state_ = State::Finish;
  if (EventOnFinish) {
    // The owner may set a new callback or destroy this object from inside.
    OnFinish finish = EventOnFinish;
    finish();
  }
}

void SkillTimelineObject::Describe(engine::TypeBuilder<SkillTimelineObject>& t) {
  t.Field("director", &SkillTimelineObject::director)
      .Field("director_sound", &SkillTimelineObject::director_sound);
}

}  // namespace game
