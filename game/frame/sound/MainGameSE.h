#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/WorldService.h"

namespace game {

// The battle's throttle of one-shot effect sounds: an effect id plays at
// most once per frame and not again until at least 50 ms of wall-clock time
// have passed; requests in between are lost, not delayed. Plays go to the
// sound manager's SE_ONESHOT channel from this component's Update. Belongs
// to the battle scene; the World's service while it lives.
class MainGameSE : public engine::WorldService<MainGameSE> {
 public:
  static constexpr std::int64_t kReplayMillis = 50;

  // Asks for the effect on the next pass of Update (each id once per frame).
  void Play(int id);

  void Awake() override;
  void Update() override;

  const std::vector<int>& SEQueue() const { return se_queue_; }
  bool IsPlayedRecently(int id) const;

 private:
  struct Played {
    int id;
    std::int64_t until_millis;  // wall clock at which the id may play again
    std::int64_t frame;         // frame of the play; the wait is first checked on a later frame
  };
  std::vector<int> se_queue_;
  std::vector<Played> played_list_;
};

}  // namespace game
