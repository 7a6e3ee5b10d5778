#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/sound/MainGameSE.h"
#include "tests/enemies/PortalTestWorld.h"

using game::BattleMagicCircle;
using game::BattleMagicCircleFactory;
using CircleType = game::BattleMagicCircleFactory::CircleType;
using portal_test::PortalWorld;
using portal_test::Row;

namespace {

int LogCount(PortalWorld& w, std::string_view text) {
  int n = 0;
  for (const auto& e : w.w.log.Entries())
    if (e.line.find(text) != std::string::npos) ++n;
  return n;
}

// The portal steps (counted from its first counted step) at which each enemy
// came and at which it began closing.
struct Trace {
  std::vector<int> created_at;
  int closed_at = -1;
};

Trace Follow(PortalWorld& w, BattleMagicCircle* c, int frames) {
  Trace t;
  int first = -1;
  int seen = 0;
  for (int f = 0; f < frames; ++f) {
    w->RunFrames(1);
    if (first < 0 &&
        (c->FrameCount() > 0 || c->CreateCount() > 0 || c->state() != BattleMagicCircle::State::Active))
      first = f;
    if (first < 0) continue;
    for (; seen < c->CreateCount(); ++seen) t.created_at.push_back(f - first);
    if (t.closed_at < 0 && c->state() != BattleMagicCircle::State::Active) t.closed_at = f - first;
  }
  return t;
}

struct TimingCase {
  const char* name;
  int create_length;
  float interval;
  int delay;
  std::vector<int> created_at;
  int closed_at;
};

TEST(BattleMagicCircle, CreatesTheRowsEnemiesOnTimeAndClosesWithTheLast) {
  const TimingCase cases[] = {
      {"three, 2 s apart", 3, 2.0f, 0, {0, 120, 240}, 240},
      {"boss delay of 6 s", 1, 1.0f, 360, {360}, 360},
      {"one, no interval", 1, 0.0f, 0, {0}, 0},
      // Under one fixed step apart: one step apart, so the portal closes.
      {"three, interval under a step", 3, 0.01f, 0, {0, 1, 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortalWorld w;
    w.Begin();
    BattleMagicCircle* portal =
        w.circles->Create(100, 150, CircleType::Normal, Row(100101, c.create_length, c.interval), c.delay);
    ASSERT_NE(portal, nullptr);
    const Trace t = Follow(w, portal, c.closed_at + 20);
    EXPECT_EQ(t.created_at, c.created_at);
    EXPECT_EQ(t.closed_at, c.closed_at);
    // Every enemy came through the enemy factory and is registered.
    EXPECT_EQ(w.Enemies(), c.create_length);
  }
}

TEST(BattleMagicCircle, OpeningPlacesShowsSoundsAndLogsThePortal) {
  PortalWorld w;
  w.Begin();
  BattleMagicCircle* portal = w.circles->Create(100, 150, CircleType::Normal, Row(100101, 3, 2.0f), 0);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->state(), BattleMagicCircle::State::Active);
  EXPECT_EQ(portal->object().LocalPosition().x, 100);
  EXPECT_EQ(portal->object().LocalPosition().y, 150);
  EXPECT_TRUE(portal->object().activeInHierarchy());
  EXPECT_EQ(portal->object().parent(), w.MagicCircles());
  EXPECT_EQ(w.se->SEQueue(), std::vector<int>{BattleMagicCircle::kSoundPortal});
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Info,
                               "BattleMagicCircle: row 100101 opens at tile (2, 3): enemy 1010 x 3"));
  // The scale node grows from nothing to full size over 0.5 s.
  engine::SceneObject* scale = portal->scale_root.Get();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->LocalScale().x, 0);
  w->RunFrames(40);
  EXPECT_FLOAT_EQ(scale->LocalScale().x, 1);
  EXPECT_EQ(w.circles->ActiveList().size(), 1u);
}

TEST(BattleMagicCircle, ClosesOverOneAndAHalfSecondsThenWaitsHiddenForReuse) {
  PortalWorld w;
  w.Begin();
  BattleMagicCircle* portal = w.circles->Create(0, 0, CircleType::Normal, Row(1, 5, 1.0f), 0);
  w->RunFrames(2);
  EXPECT_TRUE(w.se->SEQueue().empty());
  portal->End();
  EXPECT_EQ(portal->state(), BattleMagicCircle::State::End);
  EXPECT_EQ(w.se->SEQueue(), std::vector<int>{BattleMagicCircle::kSoundPortal});
  // 1 s of wait, then 0.5 s of shrinking: still open for the wave clock.
  w->RunFrames(85);
  EXPECT_EQ(portal->state(), BattleMagicCircle::State::End);
  EXPECT_TRUE(w.circles->HasActive());
  EXPECT_LT(portal->scale_root->LocalScale().x, 1);
  w->RunFrames(10);
  EXPECT_EQ(portal->state(), BattleMagicCircle::State::None);
  EXPECT_FALSE(w.circles->HasActive());
  EXPECT_TRUE(w.circles->ActiveList().empty());
  ASSERT_EQ(w.circles->RecycleObjects().size(), 1u);
  EXPECT_EQ(w.circles->RecycleObjects()[0].Get(), portal);
  EXPECT_FALSE(portal->object().activeSelf());
  EXPECT_EQ(portal->scale_root->LocalScale().x, 0);
  // End on a portal that is not open does nothing.
  portal->End();
  EXPECT_EQ(portal->state(), BattleMagicCircle::State::None);
}

TEST(BattleMagicCircle, ForceClearDropsTheEnemiesStillDue) {
  PortalWorld w;
  w.Begin();
  BattleMagicCircle* a = w.circles->Create(0, 0, CircleType::Normal, Row(1, 3, 2.0f), 0);
  BattleMagicCircle* b = w.circles->Create(50, 0, CircleType::None, Row(2, 2, 1.0f), 360);
  ASSERT_TRUE(w->RunUntil([&] { return a->CreateCount() == 1; }, 10));
  w.circles->ForceClear();
  w->RunFrames(1);
  EXPECT_EQ(a->state(), BattleMagicCircle::State::End);
  EXPECT_EQ(b->state(), BattleMagicCircle::State::End);
  w->RunFrames(400);
  EXPECT_EQ(a->CreateCount(), 1);
  EXPECT_EQ(b->CreateCount(), 0);
  EXPECT_EQ(w.Enemies(), 1);
  EXPECT_FALSE(w.circles->HasActive());
}

TEST(BattleMagicCircle, CountsNothingOutsideControlable) {
  PortalWorld w;
  BattleMagicCircle* portal = w.circles->Create(0, 0, CircleType::Normal, Row(1, 2, 1.0f), 0);
  for (auto s : {game::BattleState::STATE::LOADING, game::BattleState::STATE::PAUSE,
                 game::BattleState::STATE::STORY, game::BattleState::STATE::CUTIN}) {
    w.SetState(s);
    w->RunFrames(100);
    EXPECT_EQ(portal->FrameCount(), 0);
    EXPECT_EQ(portal->CreateCount(), 0);
  }
  EXPECT_EQ(w.Enemies(), 0);
  w.Begin();
  w->RunFrames(3);
  EXPECT_EQ(portal->CreateCount(), 1);
}

TEST(BattleMagicCircle, MissingTemplateCreatesNothingAndStillCloses) {
  PortalWorld w;
  w.Begin();
  BattleMagicCircle* a = w.circles->Create(0, 0, CircleType::Normal, Row(1, 2, 0.5f, 4040), 0);
  BattleMagicCircle* b = w.circles->Create(0, 0, CircleType::Normal, Row(2, 1, 0.5f, 4040), 0);
  const Trace t = Follow(w, a, 50);
  EXPECT_EQ(t.created_at, (std::vector<int>{0, 30}));
  EXPECT_EQ(t.closed_at, 30);
  EXPECT_NE(b->state(), BattleMagicCircle::State::Active);
  EXPECT_EQ(w.Enemies(), 0);
  EXPECT_EQ(LogCount(w, "enemy 4040 has no pooled template"), 1);
}

TEST(BattleMagicCircle, IntervalUnderAStepIsLoggedOncePerRow) {
  PortalWorld w;
  w.Begin();
  w.circles->Create(0, 0, CircleType::Normal, Row(7, 3, 0.0f), 0);
  w.circles->Create(0, 0, CircleType::Normal, Row(7, 3, 0.0f), 0);
  w.circles->Create(0, 0, CircleType::Normal, Row(8, 1, 0.0f), 0);  // one enemy needs no interval
  EXPECT_EQ(LogCount(w, "row 7: 3 enemies at an interval"), 1);
  EXPECT_EQ(LogCount(w, "row 8:"), 0);
  EXPECT_EQ(w.circles->ActiveList()[0]->IntervalSteps(), 1);
}

TEST(BattleMagicCircleFactory, ReusesARecycledPortalOnlyForTheSameLook) {
  PortalWorld w;
  w.Begin();
  BattleMagicCircle* first = w.circles->Create(0, 0, CircleType::Normal, Row(1, 1, 1.0f), 0);
  ASSERT_TRUE(w->RunUntil([&] { return first->state() == BattleMagicCircle::State::None; }, 200));
  BattleMagicCircle* other_look = w.circles->Create(50, 50, CircleType::None, Row(2, 1, 1.0f), 0);
  EXPECT_NE(other_look, first);
  EXPECT_EQ(w.circles->RecycleObjects().size(), 1u);
  BattleMagicCircle* same_look = w.circles->Create(100, 0, CircleType::Normal, Row(3, 2, 1.0f), 0);
  EXPECT_EQ(same_look, first);
  EXPECT_TRUE(w.circles->RecycleObjects().empty());
  EXPECT_EQ(same_look->state(), BattleMagicCircle::State::Active);
  EXPECT_TRUE(same_look->object().activeSelf());
  EXPECT_EQ(same_look->CreateCount(), 0);
  EXPECT_EQ(same_look->Table().mst_id, 3);
  EXPECT_EQ(same_look->object().LocalPosition().x, 100);
  // The reused portal counts its new row from the start.
  const Trace t = Follow(w, same_look, 80);
  EXPECT_EQ(t.created_at, (std::vector<int>{0, 60}));
}

}  // namespace

// The wave clock opens the first row's portal fresh from the template and,
// once that one is recycled, the second row's in the same portal: each
// brings its enemy in the step it opened.
TEST(BattleMagicCircle, FreshAndRecycledPortalsCountFromTheStepTheyOpen) {
  PortalWorld w(nlohmann::json::array({portal_test::WaveRow(1, 0), portal_test::WaveRow(2, 3)}));
  w.Begin();
  std::vector<int> opened_at;
  std::vector<int> created_at;
  std::vector<BattleMagicCircle*> portals;
  int enemies = 0;
  for (int step = 0; step < 300 && created_at.size() < 2; ++step) {
    const std::size_t before = w.circles->ActiveList().size();
    w->RunFixedSteps(1);
    if (w.circles->ActiveList().size() > before) {
      opened_at.push_back(step);
      portals.push_back(w.circles->ActiveList().back().Get());
    }
    for (; enemies < w.Enemies(); ++enemies) created_at.push_back(step);
  }
  ASSERT_EQ(opened_at.size(), 2u);
  EXPECT_EQ(portals[0], portals[1]) << "the second row reuses the first portal";
  EXPECT_EQ(created_at, opened_at);
}
