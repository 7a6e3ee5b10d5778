#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/TsukaimaGetView.h"
#include "game/menus/TsukaimaGetViewTutorial.h"
#include "tests/story/TalkTestWorld.h"

namespace {

using game::Fader;

// One of the two windows made from its template, its callback counted with
// the frame it ran on and the shutter's mode then.
struct ViewRig {
  explicit ViewRig(const char* window) {
    game::PrefabFactory::CreateFromResource(*w, window, game::PrefabFactory::PrefabType::Dialog,
                                            [this](engine::SceneObject* o) { object = o; });
    EXPECT_TRUE(w.Until([&] { return object != nullptr; }, 10));
  }
  // Closes the shutter, as the caller leaves it before the window.
  void CloseShutter() {
    Fader::FadeOut(*w);
    EXPECT_TRUE(w.Until([&] { return Fader::isFadeOutEnd(*w); }, 30));
  }
  template <class V>
  V* Start(int item_id) {
    V* v = object != nullptr ? object->GetComponent<V>() : nullptr;
    EXPECT_NE(v, nullptr);
    if (v == nullptr) return nullptr;
    v->SetCallback([this] {
      ++calls;
      called_at = w.frames;
      mode_at_call = Fader::Mode(*w);
    });
    v->SetFirstWait(1);
    v->SetInfo(item_id);
    return v;
  }
  std::string Text(const char* path) {
    engine::SceneObject* o = object->Find(path);
    return o != nullptr && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : "?";
  }
  bool Playing() {
    auto* a = object->GetComponent<engine::Animator>();
    return a != nullptr && a->CurrentState() == "TsukaimaGet";
  }
  // Runs until pred holds; the frame it held on.
  std::int64_t FrameWhen(const std::function<bool()>& pred, int limit = 400) {
    EXPECT_TRUE(w.Until(pred, limit));
    return w.frames;
  }
  void TapOK() { w.Tap(*object->Find("Panel/OKButton")); }

  story_test::TalkWorld w;
  engine::SceneObject* object = nullptr;
  int calls = 0;
  std::int64_t called_at = -1;
  Fader::MODE mode_at_call = Fader::MODE::STANDBY;
};

// The full view: names, icon and figure; the shutter opens, 1 s later the
// animation and its sounds, OK, 1 s, the shutter closes, then the callback.
TEST(TsukaimaGetView, PresentsTheFamiliarBetweenTheShutters) {
  ViewRig rig("TsukaimaGet");
  rig.CloseShutter();
  auto* view = rig.Start<game::TsukaimaGetView>(5200);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rig.Text("Panel/SecondName"), "Maiden of the Tide");
  EXPECT_EQ(rig.Text("Panel/Name"), "Marina");
  const std::int64_t opened =
      rig.FrameWhen([&] { return Fader::Mode(*rig.w) == Fader::MODE::FADEIN_COMPLETE; });
  engine::SceneObject* parent = rig.object->Find("Panel/TsukaimaParent");
  ASSERT_EQ(parent->children().size(), 1u);
  EXPECT_NE(parent->children()[0]->GetComponentInChildren<game::TsukaimaAnimator>(true), nullptr);
  EXPECT_FLOAT_EQ(parent->children()[0]->LocalScale().x, 22);
  EXPECT_TRUE(rig.object->Find("Panel/ItemIcon")->GetComponent<game::ItemIcon>()->IsReady());
  const std::int64_t playing = rig.FrameWhen([&] { return rig.Playing(); });
  EXPECT_NEAR(playing - opened, 60, 1) << "one second after the shutter opened";
  EXPECT_TRUE(rig.object->GetComponent<engine::AudioTimeline>()->IsPlaying());
  rig.w.Frames(30);
  EXPECT_EQ(rig.calls, 0) << "waits for OK";
  rig.TapOK();
  const std::int64_t pushed = rig.w.frames;
  EXPECT_TRUE(view->IsButtonPushed());
  rig.FrameWhen([&] { return rig.calls > 0; });
  EXPECT_EQ(rig.calls, 1);
  EXPECT_NEAR(rig.called_at - pushed, 60 + Fader::FADECOMP_FRAME, 3);
  EXPECT_EQ(rig.mode_at_call, Fader::MODE::FADEOUT_COMPLETE) << "behind a closed shutter";
  rig.w.Frame();
  EXPECT_EQ(rig.w->Find("TsukaimaGet"), nullptr) << "destroyed";
}

// An OK pressed before the animation ends the wait as soon as it is
// reached; an item without a familiar row calls back at once, shutter
// untouched.
TEST(TsukaimaGetView, EarlyOkAndAnItemWithoutFamiliar) {
  {
    ViewRig rig("TsukaimaGet");
    rig.CloseShutter();
    auto* view = rig.Start<game::TsukaimaGetView>(5200);
    ASSERT_NE(view, nullptr);
    rig.FrameWhen([&] { return rig.object->Find("Panel/OKButton")->activeInHierarchy(); });
    rig.w.Frames(2);
    rig.TapOK();
    EXPECT_FALSE(rig.Playing());
    const std::int64_t playing = rig.FrameWhen([&] { return rig.Playing(); });
    rig.FrameWhen([&] { return rig.calls > 0; });
    EXPECT_NEAR(rig.called_at - playing, 60 + Fader::FADECOMP_FRAME, 3);
  }
  for (const char* window : {"TsukaimaGet", "TsukaimaGetTutorial"}) {
    SCOPED_TRACE(window);
    ViewRig rig(window);
    const Fader::MODE before = Fader::Mode(*rig.w);
    if (std::string(window) == "TsukaimaGet")
      rig.Start<game::TsukaimaGetView>(4001);
    else
      rig.Start<game::TsukaimaGetViewTutorial>(4001);
    EXPECT_EQ(rig.calls, 1) << "at once";
    EXPECT_EQ(Fader::Mode(*rig.w), before);
    rig.w.Frames(20);
    EXPECT_EQ(Fader::Mode(*rig.w), before);
    EXPECT_EQ(rig.calls, 1);
  }
}

// The tutorial view shows the names only and never opens the shutter: it
// waits for its opener to open it, then runs as the full view.
TEST(TsukaimaGetView, TheTutorialViewWaitsForTheShutterItDoesNotOpen) {
  ViewRig rig("TsukaimaGetTutorial");
  rig.CloseShutter();
  auto* view = rig.Start<game::TsukaimaGetViewTutorial>(5000);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rig.Text("Panel/SecondName"), "The Little Watchtower");
  EXPECT_EQ(rig.Text("Panel/Name"), "Tower");
  rig.w.Frames(200);
  EXPECT_EQ(Fader::Mode(*rig.w), Fader::MODE::FADEOUT_COMPLETE);
  EXPECT_FALSE(rig.Playing());
  Fader::FadeIn(*rig.w);  // the tower scene opens it
  const std::int64_t opened =
      rig.FrameWhen([&] { return Fader::Mode(*rig.w) == Fader::MODE::FADEIN_COMPLETE; });
  const std::int64_t playing = rig.FrameWhen([&] { return rig.Playing(); });
  EXPECT_NEAR(playing - opened, 60, 1);
  rig.TapOK();
  rig.FrameWhen([&] { return rig.calls > 0; });
  EXPECT_EQ(rig.mode_at_call, Fader::MODE::FADEOUT_COMPLETE);
  for (const auto& e : rig.w.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
