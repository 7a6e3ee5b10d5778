#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterAccess.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/game/AreaBattle.h"
#include "tests/support/game/SoundShots.h"

namespace boss_test {

inline constexpr int kGamot = 100131;
inline constexpr int kCinnammon = 100132;
inline constexpr int kGamotArea = 30101;
inline constexpr int kCinnammonArea = 30102;
inline constexpr int kLotus = 100141;
inline constexpr int kLotusArea = 30103;
inline constexpr int kCrown = 100121;
inline constexpr int kCrownArea = 20102;

// A boss area's battle, its wave clock held, for a boss made from its
// pooled template. One Step is one frame of the manual clock: one fixed
// step, then the frame's sounds.
class BossBattle {
 public:
  explicit BossBattle(int area) : b(area) {}

  bool Ready() const { return b.Ready(); }
  // Talks find no group, so a boss's entry and death go on at once.
  bool NoTalks() { return game::MasterAccess(*b.world).SetMaster("MstBattleTalkGroup", "[]"); }

  template <class Boss>
  Boss* Spawn(int enemy_id, int tile_x, int tile_y) {
    return b.Spawn<Boss>(enemy_id, tile_x, tile_y, 12);
  }
  // The wall clock keeps pace with the frames (1000/60 ms each), as in a
  // headless run, so one-shot sounds may play again.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (engine::ManualWallClock* clock = b.world->manual_clock()) {
        const std::int64_t frame = b.world->time().frame_count + 1;
        clock->Set(engine::ManualWallClock::kStartMillis + frame * 1000 / 60);
      }
      b.world->RunFrames(1);
    }
  }
  // Steps until done() holds (checked after each step); the steps taken,
  // -1 past the limit.
  int StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (done()) return i;
    }
    return -1;
  }

  // The bullet requests of an attack id queued by the step just run.
  std::vector<game::BulletManager::BulletCreateRequest> Queued(int attack_id) const {
    std::vector<game::BulletManager::BulletCreateRequest> out;
    for (const auto& r : b.bullets->PendingRequests())
      if (r.mst_id == attack_id) out.push_back(r);
    return out;
  }
  // One-shot plays of the clip in the frame just run.
  int Shots(std::string_view clip) { return testing_support::ShotsThisFrame(*b.world, clip); }
  const game::BattleShakeController& Shaker() const { return *b.scene->screen_shaker.Get(); }
  const game::SoundPlayer& Bgm() { return game::Snd::Instance(*b.world)->Player(game::Snd::CH::BGM); }
  std::string BgmClip() {
    const engine::AudioSource* s = Bgm().source();
    return s != nullptr && s->Clip() ? s->Clip()->name : std::string();
  }
  game::Scene_Battle::STATE BattleState() const { return b.scene->State(); }

  kind_test::AreaBattle b;
};

}  // namespace boss_test
