#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"

namespace story_test {

// A game World with the initial scene's persistent services up (master
// tables, sound, dialogs, display-object factory), run as a headless run is:
// every frame moves the manual wall clock to its start + frames × 1000/60 ms,
// so talk timing depends on the frames alone.
struct TalkWorld {
  TalkWorld() {
    EXPECT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    start = world->manual_clock()->NowMillis();
  }
  engine::World& operator*() { return *world; }
  engine::World* operator->() { return world.world.get(); }

  // The clock reading frames after the start.
  std::int64_t At(std::int64_t n) const { return start + (n * 1000 + 30) / 60; }
  std::int64_t Now() const { return world.world->manual_clock()->NowMillis(); }
  void Frame() {
    world->manual_clock()->Set(At(++frames));
    world->Frame(engine::Time::kFixedDelta);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Until(const std::function<bool()>& pred, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  // Plays a sound once and waits until its clip is held, so that later plays
  // of it are queued at once (a play while its clip loads is dropped).
  void Preload(int sound_id) {
    game::Snd::Play(*world, sound_id, game::Snd::CH::SE_ONESHOT);
    EXPECT_TRUE(Until([&] { return game::Snd::Instance(*world)->HasClip(sound_id); }, 30)) << sound_id;
    Frame();
  }
  // Plays of the sound on the channel queued during the last frame.
  int Queued(int sound_id, game::Snd::CH ch) const {
    int n = 0;
    for (const auto& cmd : game::Snd::Instance(*world.world)->Queue())
      if (cmd.ev == game::Snd::SndObj::EVENT::PLAY && cmd.id == sound_id && cmd.ch == ch) ++n;
    return n;
  }
  // A tap (down on one frame, up on the next) at the centre of a widget.
  void Tap(engine::SceneObject& widget) {
    const auto rect = engine::UiSystem::Of(*world).ScreenRect(*engine::RectTransform::Of(widget));
    ASSERT_TRUE(rect.has_value()) << widget.Path();
    TapAt({rect->x + rect->width / 2, rect->y + rect->height / 2});
  }
  void TapAt(engine::Vec2 screen) {
    engine::Input::Of(*world).Press(0, screen);
    Frame();
    engine::Input::Of(*world).Release(0);
    Frame();
  }

  testing_support::GameWorld world;
  std::int64_t start = 0;
  std::int64_t frames = 0;
};

}  // namespace story_test
