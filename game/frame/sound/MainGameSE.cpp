#include "game/frame/sound/MainGameSE.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/frame/sound/Snd.h"

namespace game {

void MainGameSE::Awake() {
  WorldService::Awake();
  se_queue_.reserve(16);
  played_list_.reserve(16);
}

void MainGameSE::Play(int id) {
  if (std::find(se_queue_.begin(), se_queue_.end(), id) == se_queue_.end()) se_queue_.push_back(id);
}

bool MainGameSE::IsPlayedRecently(int id) const {
  return std::any_of(played_list_.begin(), played_list_.end(), [id](const Played& p) { return p.id == id; });
}

void MainGameSE::Update() {
  const std::int64_t now = world().clock().NowMillis();
  const std::int64_t frame = world().time().frame_count;
  for (int id : se_queue_) {
    if (IsPlayedRecently(id)) continue;
    Snd::Play(world(), id, Snd::CH::SE_ONESHOT);
    played_list_.push_back({id, now + kReplayMillis, frame});
  }
  se_queue_.clear();
  // An id leaves the list on the first later frame whose clock has reached
  // its time, checked after that frame's requests have been taken.
  std::erase_if(played_list_, [&](const Played& p) { return p.frame < frame && now >= p.until_millis; });
}

}  // namespace game
