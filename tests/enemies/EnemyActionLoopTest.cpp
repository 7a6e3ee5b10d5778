#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/enemies/EnemyActionLoop.h"
#include "tests/support/TestWorld.h"

namespace {

enum class Act : int { None = 0, Walk = 1, Slash = 2, Thunder = 3 };
enum class Ph : int { Start = 0, Charge = 1, Shoot = 2 };
using Loop = game::EnemyActionLoop<Act, Ph>;

// A sparse table in decades, as the kinds and bosses keep them.
constexpr Loop::Entry kTable[] = {{1, Act::Walk}, {10, Act::Slash}, {20, Act::Thunder}};

TEST(EnemyActionLoop, RulesOfTheLoopInOneTable) {
  // Mapping: a listed number starts its action at phase 0 with the count as
  // it stood; a number the table lacks leaves no action (the step idles).
  const struct {
    int action_no;
    Act want;
  } draws[] = {{1, Act::Walk}, {10, Act::Slash}, {20, Act::Thunder}, {2, Act::None},
               {0, Act::None}, {-1, Act::None},  {21, Act::None}};
  for (const auto& d : draws) {
    Loop loop;
    loop.phase = Ph::Shoot;
    loop.cnt = 1;
    loop.Take(d.action_no, kTable);
    EXPECT_EQ(loop.state, d.want) << d.action_no;
    EXPECT_EQ(loop.Running(), d.want != Act::None) << d.action_no;
    EXPECT_EQ(loop.phase, Ph::Start) << d.action_no;
    EXPECT_EQ(loop.cnt, 1) << d.action_no << ": the count is the owner's";
  }

  // Waits: a wait of n takes n + 1 calls counting the one that ends it, and
  // that call leaves the count at n.
  for (const int n : {0, 1, 2, 60}) {
    Loop loop;
    int calls = 1;
    while (!loop.Wait(n)) ++calls;
    EXPECT_EQ(calls, n + 1) << n;
    EXPECT_EQ(loop.cnt, n) << n;
    EXPECT_TRUE(loop.Wait(n)) << n << ": an ended wait stays ended";
  }

  // Intervals: the counts 0..9 on which an interval fires; 0 fires on count 0 only.
  const struct {
    int interval;
    std::vector<int> fires;
  } intervals[] = {{0, {0}}, {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {3, {0, 3, 6, 9}}, {40, {0}}};
  for (const auto& iv : intervals) {
    Loop loop;
    std::vector<int> fired;
    for (loop.cnt = 0; loop.cnt < 10; ++loop.cnt)
      if (loop.Every(iv.interval)) fired.push_back(loop.cnt);
    EXPECT_EQ(fired, iv.fires) << iv.interval;
  }

  // Phases: the next phase counts from 0; the reset ends the action.
  Loop loop;
  loop.Take(10, kTable);
  loop.cnt = 7;
  loop.ProgressPhase();
  EXPECT_EQ(loop.phase, Ph::Charge);
  EXPECT_EQ(loop.cnt, 0);
  loop.ProgressPhase();
  EXPECT_EQ(loop.PhaseAs<Ph>(), Ph::Shoot);
  loop.cnt = 3;
  loop.ResetPhase();
  EXPECT_EQ(loop.state, Act::None);
  EXPECT_EQ(loop.phase, Ph::Start);
  EXPECT_EQ(loop.cnt, 0);

  // Stun: an interruptible action ends; another resumes at its phase and count.
  const struct {
    Act running;
    bool ends;
  } stuns[] = {{Act::Walk, true}, {Act::Slash, true}, {Act::Thunder, false}, {Act::None, false}};
  for (const auto& st : stuns) {
    Loop l;
    l.state = st.running;
    l.phase = Ph::Charge;
    l.cnt = 12;
    EXPECT_EQ(l.OnStun({Act::Walk, Act::Slash}), st.ends) << static_cast<int>(st.running);
    EXPECT_EQ(l.state, st.ends ? Act::None : st.running);
    EXPECT_EQ(l.phase, st.ends ? Ph::Start : Ph::Charge);
    EXPECT_EQ(l.cnt, st.ends ? 0 : 12);
  }
}

struct Owner : engine::Component {};

TEST(EnemyActionLoop, WithoutALotteryTheOwnerIdlesAndIsWarnedOnce) {
  testing_support::TestWorld world;
  Owner* owner = world->CreateObject("Kind")->AddComponent<Owner>();
  Loop loop;
  bool warned = false;
  int drawn = 0;
  for (int step = 0; step < 3; ++step)
    EXPECT_FALSE(
        loop.DrawIfIdle(*owner, nullptr, warned, kTable, [&](const game::MstEnemyAction*) { ++drawn; }));
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(world.log.Warnings(), 1);
  EXPECT_TRUE(world.log.Contains("'Kind': the template has no EnemyActionSelector"));
  loop.state = Act::Walk;  // a running action draws nothing, lottery or not
  EXPECT_TRUE(loop.DrawIfIdle(*owner, nullptr, warned, kTable));
  EXPECT_EQ(loop.state, Act::Walk);
}

}  // namespace
