#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/sound/Snd.h"

namespace testing_support {

// One-shot plays of a clip (named by its file, "se_1101_time_caution") on
// the SE_ONESHOT channel started in the frame just run.
inline int ShotsThisFrame(engine::World& world, std::string_view clip) {
  const game::Snd* snd = game::Snd::Instance(world);
  const engine::AudioSource* source = snd ? snd->Player(game::Snd::CH::SE_ONESHOT).source() : nullptr;
  if (source == nullptr) return 0;
  int n = 0;
  for (const auto& v : source->OneShots())
    if (v.start_frame == world.time().frame_count && v.clip && v.clip->name == "Sounds/" + std::string(clip))
      ++n;
  return n;
}

}  // namespace testing_support
