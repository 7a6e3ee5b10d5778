#include <gtest/gtest.h>

#include <vector>

#include "game/data/GlobalData.h"
#include "game/story/EventTalkKicker.h"
#include "tests/story/TalkTestWorld.h"

using game::EventTalkKicker;

namespace {

// The screens that own a talk layer carry it in their scene files.
TEST(EventTalkKickerInScenes, TheTutorialTalkHomeAndShopScenesNestAHiddenTalkLayer) {
  for (const char* scene : {"Scene_TutorialTalk", "Scene_HomeMenu", "Scene_Shop"}) {
    story_test::TalkWorld w;
    // The home and the shop play a due story group as they start: with their
    // first ones played none is due, and the layer is seen at rest.
    w->State<game::GlobalData>().SaveData.eventTalkData.playedEventList = std::vector<int>{2001, 3001};
    bool loaded = false;
    w->LoadSceneAsync(scene, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(w.Until([&] { return loaded; }, 10)) << scene;
    w.Frame();
    engine::SceneObject* layer = w->Find("TalkLayer");
    ASSERT_NE(layer, nullptr) << scene;
    auto* kicker = layer->GetComponent<EventTalkKicker>();
    ASSERT_NE(kicker, nullptr) << scene;
    ASSERT_NE(kicker->Controller(), nullptr) << scene;
    EXPECT_FALSE(kicker->Controller()->object().activeSelf()) << scene;
    EXPECT_NE(kicker->Controller()->baloon_root.Get(), nullptr) << scene;
    EXPECT_EQ(w.world.log.Errors(), 0) << scene;
  }
}

}  // namespace
