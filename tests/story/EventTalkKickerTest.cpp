#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/story/EventTalkDirectStart.h"
#include "game/story/EventTalkKicker.h"
#include "tests/story/TalkTestWorld.h"

using game::EventTalkCondition;
using game::EventTalkKicker;
using game::EventTalkMultiCondition;
using game::EventTalkPlace;
using game::MstEventTalkGroup;
using nlohmann::json;

namespace {

class EventTalkKickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kicker = game::EventTalkDirectStart::MakeTalkLayer(*w);
    ASSERT_NE(kicker, nullptr);
  }
  void Groups(const json& rows) {
    ASSERT_TRUE(game::MasterAccess(*w).SetMaster("MstEventTalkGroup", rows.dump()));
  }
  static json Group(int id, int place, int priority, bool once, int c1 = 0, int p1 = 0) {
    return json{{"id", id},
                {"mst_id", id},
                {"priority", priority},
                {"playTiming", place},
                {"fireCondition", c1},
                {"conditionParam", p1},
                {"onceonly", once}};
  }
  int Current(EventTalkPlace place) {
    const MstEventTalkGroup* g = kicker->GetCurrentEventTalkGroup(place);
    return g ? g->mst_id : 0;
  }
  void Played(std::vector<int> ids) {
    w->State<game::GlobalData>().SaveData.eventTalkData.playedEventList = ids;
  }

  story_test::TalkWorld w;
  EventTalkKicker* kicker = nullptr;
};

TEST_F(EventTalkKickerTest, TheLowestPriorityWinsAndTheLastOfEqualsInTableOrder) {
  Groups(json::array({Group(1, 2, 5, false), Group(2, 2, 3, false), Group(3, 2, 3, false),
                      Group(4, 3, 0, false), Group(5, 2, 1, false, 1, 999)}));
  EXPECT_EQ(Current(EventTalkPlace::Home), 3)
      << "5, 3, 3: the later 3; another place and an unmet group left out";
  EXPECT_EQ(Current(EventTalkPlace::Shop), 4);
  EXPECT_EQ(Current(EventTalkPlace::Tutorial), 0);
}

TEST_F(EventTalkKickerTest, APlayedOnceOnlyGroupNeverReturnsARepeatableOneDoes) {
  Groups(json::array({Group(1, 2, 1, true), Group(2, 2, 2, false)}));
  EXPECT_EQ(Current(EventTalkPlace::Home), 1);
  Played({1});
  EXPECT_EQ(Current(EventTalkPlace::Home), 2);
  Played({1, 2});
  EXPECT_EQ(Current(EventTalkPlace::Home), 2) << "not once-only: chosen again while its conditions hold";
}

TEST_F(EventTalkKickerTest, ConditionsCombineByTheirMultiCondition) {
  w->State<game::GlobalData>().SaveData.tsukaimaData.AddTsukaima(*w, 100);
  struct Case {
    int c1, p1, c2, p2, multi;
    bool holds;
    const char* what;
  };
  const Case cases[] = {
      {2, 10101, 0, 0, 2, true, "Or: a false first and a true second"},
      {0, 0, 2, 10101, 0, true, "None ignores the second"},
      {2, 10101, 0, 0, 0, false, "None: the first alone"},
      {2, 10101, 2, 10101, 3, true, "a multiCondition of 3 always passes"},
      {0, 0, 2, 10101, 1, false, "And needs both"},
      {5, 0, 0, 0, 0, false, "condition 5 never holds"},
      {-1, 0, 0, 0, 0, false, "a negative condition never holds"},
      {0, 0, 5, 0, 1, false, "nor under And"},
      {4, 100, 0, 0, 0, true, "HaveTsukaima of an owned familiar"},
      {4, 200, 0, 0, 0, false, "HaveTsukaima of another"},
      {1, 0, 0, 0, 0, true, "TsukaimaMaxLv 0"},
      {1, 999, 0, 0, 0, false, "TsukaimaMaxLv above the highest"},
      {3, 10100, 0, 0, 0, true, "WorldUnlocked: a world open from the start"},
      {3, 10500, 0, 0, 0, false, "WorldUnlocked: a world behind its key"},
  };
  for (const Case& c : cases) {
    MstEventTalkGroup g;
    g.fireCondition = static_cast<EventTalkCondition>(c.c1);
    g.conditionParam = c.p1;
    g.fireCondition2 = static_cast<EventTalkCondition>(c.c2);
    g.conditionParam2 = c.p2;
    g.multiCondition = static_cast<EventTalkMultiCondition>(c.multi);
    EXPECT_EQ(kicker->IsConditionOK(g), c.holds) << c.what;
  }
}

TEST_F(EventTalkKickerTest, TheLayerIsHiddenUntilAGroupPlaysAndANullGroupDoesNothing) {
  w.Frame();
  EXPECT_FALSE(kicker->Controller()->object().activeSelf());
  bool called = false;
  kicker->FireEvent(nullptr, [&] { called = true; });
  w.Frames(2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(kicker->Controller()->object().activeSelf());
}

}  // namespace
