#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/timeline/Timeline.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/skills/SkillBulletCreater.h"
#include "game/battle/skills/SkillCameraShaker.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "tests/battle/skills/SkillBattleFixture.h"

namespace skills_test {
namespace {

using TimelineState = game::SkillTimelineObject::State;

class SkillTimeline : public SkillBattle {
 public:
  // A timeline of that length with an emitter of the bullet 24101 on from
  // 0.1 s, and a sound timeline of sound_seconds.
  game::SkillTimelineObject* Make(double duration, double sound_seconds = 5, int interval = 10) {
    const nlohmann::json tree = {
        {"name", "TestTimeline"},
        {"components",
         {{{"type", "SkillTimelineObject"}, {"director", "."}, {"director_sound", "."}},
          {{"type", "Timeline"},
           {"duration", duration},
           {"spans",
            {{{"target", "Emitter"}, {"component", "SkillBulletCreater"}, {"start", 0.1}, {"end", 100}}}}},
          {{"type", "AudioTimeline"}, {"duration", sound_seconds}}}},
        {"children",
         {{{"name", "Emitter"},
           {"components",
            {{{"type", "SkillBulletCreater"},
              {"enabled", false},
              {"skill_timeline", ".."},
              {"bullet_mst_id", 24101},
              {"create_interval", interval}}}}}}}};
    engine::SceneObject* o = world->Instantiate(tree, "test/TestTimeline");
    return o ? o->GetComponent<game::SkillTimelineObject>() : nullptr;
  }
  int LiveFamiliarBullets() {
    int n = 0;
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (b.Get() && b->Author() == familiar()) ++n;
    return n;
  }
  // Runs frames and counts the familiar's bullets made meanwhile (a bullet
  // lives longer than a frame, and the emitters here fire no two together).
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const int before = LiveFamiliarBullets();
      world->RunFrames(1);
      const int after = LiveFamiliarBullets();
      if (after > before) fired += after - before;
    }
  }
  int fired = 0;
};

// 1/60 s a controllable step, summed as a double: a timeline of 1.0 s ends on
// its 60th step, 1.5 s on its 91st, 2.0 s on its 121st; steps in another
// battle state add nothing.
TEST_F(SkillTimeline, EndsAtTheFirstControllableStepWhoseSumReachesItsLength) {
  StartBattle();
  struct Case {
    double seconds;
    int steps;
  };
  for (const Case c : {Case{1.0, 60}, Case{1.5, 91}, Case{2.0, 121}}) {
    game::SkillTimelineObject* t = Make(c.seconds);
    ASSERT_NE(t, nullptr);
    int finished = 0;
    t->EventOnFinish = [&] { ++finished; };
    t->Play(familiar());
    world->State<game::BattleState>().state = State::CUTIN;
    world->RunFrames(10);
    world->State<game::BattleState>().state = State::CONTROLABLE;
    EXPECT_EQ(t->Time(), 0);
    world->RunFrames(c.steps - 1);
    EXPECT_EQ(t->TimelineState(), TimelineState::Playing) << c.seconds;
    world->RunFrames(1);
    EXPECT_EQ(t->TimelineState(), TimelineState::Finish) << c.seconds;
    EXPECT_EQ(finished, 1);
    // Played once: Play again does nothing.
    t->Play(familiar());
    EXPECT_EQ(t->TimelineState(), TimelineState::Finish);
    world->Destroy(&t->object());
  }
}

// The emitter on a playing timeline fires the familiar's bullets; paused, its
// count stands still; Play while playing changes nothing.
TEST_F(SkillTimeline, EmitterFiresTheFamiliarsBulletsOnlyWhilePlaying) {
  StartBattle();
  game::SkillTimelineObject* t = Make(3.0);
  auto* emitter = t->object().Find("Emitter")->GetComponent<game::SkillBulletCreater>();
  Run(20);
  EXPECT_EQ(fired, 0);
  t->Play(familiar());
  Run(9);  // the span opens at 0.1 s; its first volley follows
  EXPECT_TRUE(emitter->enabled());
  EXPECT_EQ(emitter->GetBattleChara(), familiar());
  EXPECT_EQ(fired, 1);
  t->Pause();
  const int cnt = emitter->Cnt();
  Run(30);
  EXPECT_EQ(emitter->Cnt(), cnt);
  EXPECT_EQ(fired, 1);
  t->Play(familiar());
  EXPECT_TRUE(t->IsPause());
  t->Resume();
  Run(10);
  EXPECT_EQ(fired, 2);
}

// A looping emitter of interval 0 fires once, at its delay.
TEST_F(SkillTimeline, EmitterOfIntervalZeroFiresOnce) {
  StartBattle();
  game::SkillTimelineObject* t = Make(3.0, 5, 0);
  t->Play(familiar());
  Run(60);
  EXPECT_EQ(fired, 1);
}

// A pause after the sound timeline has ended leaves the timeline unpaused;
// the effects still freeze while the battle is paused.
TEST_F(SkillTimeline, PauseAfterTheSoundEndedLeavesItUnpaused) {
  StartBattle();
  game::SkillTimelineObject* t = Make(3.0, 0.5);
  t->Play(familiar());
  world->RunFrames(40);
  ASSERT_FALSE(t->director_sound->IsPlaying());
  t->Pause();
  EXPECT_FALSE(t->IsPause());
  scene()->OnButtonPause();
  const double time = t->Time();
  world->RunFrames(10);
  EXPECT_EQ(t->Time(), time);
}

// A shaker enabled for 40 frames with a duration of 15 shakes, and shakes
// again only once the running shake has ended: three starts.
TEST_F(SkillTimeline, ShakerRestartsTheShakeOnlyOnceItHasRunOut) {
  StartBattle();
  game::BattleShakeController* shake = scene()->screen_shaker.Get();
  ASSERT_NE(shake, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !shake->IsShake(); }, 60));
  auto* shaker = world->CreateObject("Shaker")->AddComponent<game::SkillCameraShaker>();
  shaker->max_shake = 10;
  shaker->duration = 15;
  shaker->horizontal = shaker->vertical = true;
  int starts = 0;
  for (int f = 0; f < 40; ++f) {
    world->RunFrames(1);
    if (shake->IsShake() && shake->ShakeCnt() == 0) ++starts;
  }
  shaker->SetEnabled(false);
  EXPECT_EQ(starts, 3);
}

}  // namespace
}  // namespace skills_test
