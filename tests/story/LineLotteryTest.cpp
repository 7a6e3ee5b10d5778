#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/story/LineLottery.h"
#include "game/story/TsukaimaTalkManager.h"
#include "game/story/ZazirTalkManager.h"
#include "tests/story/TalkTestWorld.h"

namespace {

using game::ShopTalkTiming;
using nlohmann::json;

// The manual clock's reading at a local date and time (the clock runs at UTC).
std::int64_t At(int year, unsigned month, unsigned day, int hour, int minute) {
  using namespace std::chrono;
  const sys_days d =
      year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return (duration_cast<milliseconds>(d.time_since_epoch()) + hours{hour} + minutes{minute}).count();
}

void SetClock(engine::World& w, int year, unsigned month, unsigned day, int hour, int minute) {
  w.manual_clock()->SetUtcOffsetMinutes(0);
  w.manual_clock()->Set(At(year, month, day, hour, minute));
}

json Group(int id, int priority, bool onceonly = false, int month = 0, int day = 0, int start = 0,
           int end = 0) {
  return {{"id", id},
          {"mst_id", id},
          {"priority", priority},
          {"playTiming", 1},
          {"lotcondition", 0},
          {"lotparam", 0},
          {"onceonly", onceonly},
          {"force", false},
          {"month", month},
          {"day", day},
          {"time_start", start},
          {"time_end", end},
          {"reward_group_id", 0}};
}

// Draws the shop's Start group n times: how often each group id came.
std::map<int, int> DrawShop(engine::World& w, int n) {
  std::map<int, int> seen;
  for (int i = 0; i < n; ++i) {
    const game::MstShopTalkGroup* g = game::ZazirTalkManager::GetTalkGroup(w, ShopTalkTiming::Start);
    ++seen[g != nullptr ? g->mst_id : 0];
  }
  return seen;
}

// Only the highest priority counted from 0 draws, each of its groups about
// equally; all negative draw none; a played once-only group is out, a
// repeatable one stays.
TEST(LineLottery, ShopGroupsDrawOnlyTheirHighestPriority) {
  story_test::TalkWorld w;
  SetClock(*w, 2026, 3, 10, 12, 0);
  game::MasterAccess access(*w);
  ASSERT_TRUE(access.SetMaster("MstShopTalkGroup",
                               json::array({Group(1, 0), Group(2, 2), Group(3, 2), Group(4, -1)}).dump()));
  const auto seen = DrawShop(*w, 1000);
  EXPECT_EQ(seen.count(1) + seen.count(4) + seen.count(0), 0u);
  ASSERT_EQ(seen.size(), 2u);
  for (int id : {2, 3}) {
    EXPECT_GE(seen.at(id), 400) << id;
    EXPECT_LE(seen.at(id), 600) << id;
  }

  ASSERT_TRUE(access.SetMaster("MstShopTalkGroup", json::array({Group(1, -1), Group(2, -3)}).dump()));
  EXPECT_EQ(game::ZazirTalkManager::GetTalkGroup(*w, ShopTalkTiming::Start), nullptr);

  ASSERT_TRUE(
      access.SetMaster("MstShopTalkGroup", json::array({Group(1, 1, true), Group(2, 1, false)}).dump()));
  auto& shop = w->State<game::GlobalData>().SaveData.shopData;
  shop.AddPlayTalkGroup(1);
  shop.AddPlayTalkGroup(2);
  EXPECT_EQ(DrawShop(*w, 50), (std::map<int, int>{{2, 50}}));
}

// Month, day and hour windows, read from the device's local time.
TEST(LineLottery, CalendarWindowsHoldOnlyInsideThemselves) {
  struct Case {
    int month, day, start, end;
    unsigned at_month, at_day;
    int at_hour, at_minute;
    bool holds;
  } cases[] = {
      {0, 0, 22, 4, 5, 1, 22, 0, true},     {0, 0, 22, 4, 5, 1, 23, 59, true},
      {0, 0, 22, 4, 5, 2, 0, 30, false},    {0, 0, 22, 4, 5, 1, 21, 59, false},
      {0, 0, 0, 6, 5, 1, 0, 0, true},       {0, 0, 0, 6, 5, 1, 5, 59, true},
      {0, 0, 0, 6, 5, 1, 6, 0, false},      {0, 0, 0, 0, 5, 1, 0, 0, true},
      {0, 0, 0, 0, 5, 1, 23, 59, true},     {12, 24, 0, 0, 12, 24, 10, 0, true},
      {12, 24, 0, 0, 12, 25, 10, 0, false}, {12, 24, 0, 0, 11, 24, 10, 0, false},
      {12, 24, 0, 0, 1, 24, 10, 0, false},
  };
  story_test::TalkWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " + std::to_string(c.start) + "+" +
                 std::to_string(c.end) + " at " + std::to_string(c.at_month) + "/" +
                 std::to_string(c.at_day) + " " + std::to_string(c.at_hour) + ":" +
                 std::to_string(c.at_minute));
    SetClock(*w, 2026, c.at_month, c.at_day, c.at_hour, c.at_minute);
    game::MstShopTalkGroup g;
    g.month = c.month;
    g.day = c.day;
    g.time_start = c.start;
    g.time_end = c.end;
    const bool holds = game::ZazirTalkManager::IsLottableMonth(*w, g) &&
                       game::ZazirTalkManager::IsLottableDay(*w, g) &&
                       game::ZazirTalkManager::IsLottableTime(*w, g);
    EXPECT_EQ(holds, c.holds);
    game::MstTsukaimaTalk t;
    t.month = c.month;
    t.day = c.day;
    t.time_start = c.start;
    t.time_end = c.end;
    EXPECT_EQ(game::TsukaimaTalkManager::IsLottableMonth(*w, t) &&
                  game::TsukaimaTalkManager::IsLottableDay(*w, t) &&
                  game::TsukaimaTalkManager::IsLottableTime(*w, t),
              c.holds);
  }
}

// The shipped rows of familiar 100 and the shop.
TEST(LineLottery, DemoRowsDrawTheirLines) {
  story_test::TalkWorld w;
  const auto line = [&](int id) -> std::string {
    for (const auto& r : w->State<game::MasterTables>().Instance<game::MstTsukaimaTalk>().DataList())
      if (r.mst_id == id) return r.message;
    return "?";
  };
  SetClock(*w, 2026, 1, 1, 0, 0);
  for (int i = 0; i < 40; ++i) {
    const auto talk = game::TsukaimaTalkManager::GetTalk(*w, 100);
    ASSERT_EQ(talk.size(), 1u);
    EXPECT_TRUE(talk[0] == line(10001) || talk[0] == line(10002)) << talk[0];
  }
  SetClock(*w, 2026, 1, 1, 22, 30);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10008)});
  // The last day of the year: its once-only line comes once in the run.
  SetClock(*w, 2026, 12, 31, 12, 0);
  EXPECT_EQ(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10009)});
  EXPECT_NE(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10009)});
  EXPECT_TRUE(game::TsukaimaTalkManager::IsAlreadyPlayed(*w, 10009));
  game::TsukaimaTalkManager::ResetTalk(*w);
  EXPECT_EQ(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10009)});
  // The played-world line holds only for the world the ending relay wrote.
  game::TsukaimaTalkManager::ResetTalk(*w);
  SetClock(*w, 2026, 1, 1, 12, 0);
  game::MenuGameData::Instance(*w).LastPlayedWorldID = 10500;
  EXPECT_EQ(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10005)});
  game::MenuGameData::Instance(*w).LastClearedArea = 10105;
  EXPECT_EQ(game::TsukaimaTalkManager::GetTalk(*w, 100), std::vector{line(10006)});
  // A familiar without rows says nothing.
  EXPECT_TRUE(game::TsukaimaTalkManager::GetTalk(*w, 999).empty());

  // A first visit of the shop: new line-ups, so the update group wins.
  game::MenuGameData::Instance(*w).LastPlayedWorldID = 0;
  SetClock(*w, 2026, 3, 1, 12, 0);
  EXPECT_EQ(DrawShop(*w, 20), (std::map<int, int>{{102, 20}}));
  EXPECT_EQ(game::ZazirTalkManager::GetTalkListFromGroup(*w, 102).size() > 0, true);
  for (const auto* page : game::ZazirTalkManager::GetTalkListFromGroup(*w, 102))
    EXPECT_EQ(page->group_id, 102);
}

}  // namespace
