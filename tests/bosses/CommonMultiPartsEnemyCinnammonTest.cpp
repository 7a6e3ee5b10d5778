#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/SpriteRenderer.h"
#include "game/battle/map/BattleMapController.h"
#include "game/bosses/CommonMultiPartsEnemyCinnammon.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "tests/bosses/BossTestSupport.h"

using boss_test::kCinnammon;
using game::CommonMultiPartsEnemyCinnammon;
using Action = game::CommonMultiPartsEnemyCinnammon::ActionState;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kAny = kind_test::AreaBattle::kAnyValue;
constexpr int kDistant = game::EnemyAnimeController::kLayerDistantBGNumber;

// The canyon colossus of area 30102's boss row.
class CinnammonTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyCinnammon* Spawn(int tile_x = 0) {
    auto* c = t.Spawn<CommonMultiPartsEnemyCinnammon>(kCinnammon, tile_x, 4);
    if (c != nullptr) t.StepUntil([c] { return c->GetState() == MpState::APPEAR; }, 5);
    return c;
  }
  // Risen, with no talk and a scripted lottery: the next step may draw.
  CommonMultiPartsEnemyCinnammon* Fighting(std::vector<std::pair<int, int>> lottery) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kCinnammon, lottery)) return nullptr;
    CommonMultiPartsEnemyCinnammon* c = Spawn();
    if (c == nullptr) return nullptr;
    t.StepUntil([c] { return c->GetState() == MpState::CONTROLLABLE; }, 400);
    return c;
  }
  static std::vector<int> Layers(const CommonMultiPartsEnemyCinnammon* c) {
    std::vector<int> out;
    for (const auto& part : c->AnimeController()->GetAllSprites()) out.push_back(part->sorting_layer);
    return out;
  }
  int Lots(const CommonMultiPartsEnemyCinnammon* c) const { return c->action_selector.Get()->LotCount(); }
  // Steps until the action is drawn, then until it ends; the last count it
  // ran with, -1 past the limit.
  int UntilEnd(CommonMultiPartsEnemyCinnammon* c, Action a, int limit = 3000) {
    if (t.StepUntil([&] { return c->GetActionState() == a; }, 400) == -1) return -1;
    int last = -1;
    for (int i = 0; i < limit; ++i) {
      last = c->ActionCnt();
      t.Step();
      if (c->GetActionState() != a) return last;
    }
    return -1;
  }
  boss_test::BossBattle t{boss_test::kCinnammonArea};
};

// The rise: from below the field, on the distant layer, shaking around the
// centre column whatever tileX its row gave; then x = 0 at its home y, its
// sprites' own layers back in order, and the fight.
TEST_F(CinnammonTest, RisesOnTheDistantLayerAndFightsFromTheCentre) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.NoTalks());
  auto* c = t.Spawn<CommonMultiPartsEnemyCinnammon>(kCinnammon, 3, 4);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->AnimeController(), nullptr);
  // Parts on layers of their own, to see them come back in order.
  const auto& parts = c->AnimeController()->GetAllSprites();
  ASSERT_GE(parts.size(), 3u);
  parts[0]->sorting_layer = 3;
  parts[2]->sorting_layer = 4;
  const std::vector<int> own = Layers(c);
  EXPECT_FLOAT_EQ(c->global_position.Get()->LocalPosition().y, -800 + 200.0f) << "below the field at once";
  t.StepUntil([c] { return c->GetState() == MpState::APPEAR; }, 5);
  // The canyon's floor lies below the distant layer, so that the rise shows
  // over it (under all that stands on the field).
  const auto* map = game::BattleMapController::Instance(*t.b.world);
  ASSERT_NE(map, nullptr);
  const auto* floor = map->object().GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(floor, nullptr);
  EXPECT_LT(floor->sorting_layer, kDistant) << "the rising colossus is hidden under the map";
  int rising = 0;
  while (rising < 400 && c->GetState() == MpState::APPEAR) {
    for (int layer : Layers(c)) ASSERT_EQ(layer, kDistant) << "rise step " << rising;
    t.Step();
    ++rising;
    if (c->GetState() != MpState::APPEAR) break;
    EXPECT_GE(c->x, -2.0f);
    EXPECT_LE(c->x, 3.0f);
  }
  EXPECT_EQ(rising, 241);
  EXPECT_EQ(c->x, 0.0f);
  EXPECT_FLOAT_EQ(c->y, 200.0f);
  EXPECT_EQ(Layers(c), own);
  EXPECT_EQ(c->state, EState::CONTROLABLE);
}

// After a stun that ended a punch, nothing is drawn until the idle clip is
// on a loop frame.
TEST_F(CinnammonTest, AfterAStunThatEndsAPunchItDrawsOnlyOnAnIdleLoopFrame) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, 10}});
  ASSERT_NE(c, nullptr);
  ASSERT_NE(t.StepUntil([c] { return c->GetActionState() == Action::OnePunch_R; }, 200), -1);
  t.Step(5);
  c->Stun();
  EXPECT_EQ(c->GetActionState(), Action::None);
  EXPECT_EQ(c->AnimeController()->GetPlayingAnime(), "Idle");
  ASSERT_NE(t.StepUntil([c] { return c->state == EState::CONTROLABLE; }, 200), -1);
  const auto* rig = c->AnimeController();
  const int steps = static_cast<int>(rig->Duration() * 60);
  const int lots = Lots(c);
  int idle = 0;
  for (; idle < 400 && Lots(c) == lots; ++idle) {
    const int frame = rig->FrameCount();
    t.Step();
    if (Lots(c) != lots) EXPECT_EQ(frame % steps, 0) << "drawn on a loop frame";
  }
  EXPECT_GT(idle, 1) << "not on the step after the stun";
  EXPECT_EQ(Lots(c), lots + 1);
}

// A column move starts from where the boss stands: a CenterToLeft drawn
// while it stands right travels from 200 to -200 in 135 steps.
TEST_F(CinnammonTest, AColumnMoveStartsFromWhereItStands) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyCinnammon* c = Fighting({{0, 2}, {1, 1}});
  ASSERT_NE(c, nullptr);
  ASSERT_NE(UntilEnd(c, Action::CenterToRight), -1);
  EXPECT_FLOAT_EQ(c->x, 200.0f);
  EXPECT_EQ(c->GetNowPosition(), 1);
  ASSERT_NE(t.StepUntil([c] { return c->GetActionState() == Action::CenterToLeft; }, 400), -1);
  std::vector<float> xs{c->x};
  while (c->GetActionState() == Action::CenterToLeft && xs.size() < 300) {
    t.Step();
    xs.push_back(c->x);
  }
  ASSERT_EQ(xs.size(), 136u) << "135 steps of travel, then the arrival";
  EXPECT_NEAR(xs[68 - 1], 200.0f - 400.0f * 67 / 135, 1e-3f);
  EXPECT_FLOAT_EQ(xs.back(), -200.0f);
  EXPECT_EQ(c->high, 0.0f);
  EXPECT_EQ(c->GetNowPosition(), -1);
}

// A step list's entry 0 never fires: the move's shakes and steps come at 30,
// 70 and 110 only; an empty list never fires.
TEST_F(CinnammonTest, AStepListEntryOfZeroNeverFires) {
  ASSERT_TRUE(t.Ready());
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty list" : "the template's list");
    CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, 2}});
    ASSERT_NE(c, nullptr);
    if (empty) c->move_shake_time_frames.clear();
    ASSERT_NE(t.StepUntil([c] { return c->GetActionState() == Action::CenterToRight; }, 400), -1);
    std::vector<int> shakes;
    while (c->GetActionState() == Action::CenterToRight) {
      const int count = c->ActionCnt();
      const bool was = t.Shaker().IsShake();
      const int was_cnt = t.Shaker().ShakeCnt();
      t.Step();
      // A shake (re)started in this step: its count back at its start.
      const auto& s = t.Shaker();
      if (s.IsShake() && s.Duration() == 4 && s.ShakeCnt() <= 1 && (!was || was_cnt > s.ShakeCnt()))
        shakes.push_back(count);
    }
    EXPECT_EQ(shakes, (empty ? std::vector<int>{} : std::vector<int>{30, 70, 110}));
    c->Vanish();
    t.Step();
  }
}

// The beams: the first laser at count 530; Beam's explosion at 650 and its
// end from 770 once the clip has finished; Beam_2's second laser and two
// explosions after it, its end from 1010, and the lottery's second value
// becomes 10 plus the column.
TEST_F(CinnammonTest, BeamsFireOnTheirCountsAndEndOnceTheirClipHasFinished) {
  ASSERT_TRUE(t.Ready());
  struct Case {
    int action_no;
    Action action;
    int finish_wait;
    std::vector<std::pair<int, int>> shots;  // attack id, count
    int last_count;
  } cases[] = {
      // The 13 s clip (780 steps) outlasts 770: the clip's end decides.
      {200, Action::Beam, 120, {{120108, 530}, {120109, 650}}, 780},
      // With a longer finish wait the count decides: from 950 on.
      {200, Action::Beam, 300, {{120108, 530}, {120109, 650}}, 950},
      {300, Action::Beam_2, 120, {{120108, 530}, {120110, 650}, {120109, 770}, {120111, 890}}, 1020},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("action " + std::to_string(k.action_no) + ", finish wait " + std::to_string(k.finish_wait));
    CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, k.action_no}});
    ASSERT_NE(c, nullptr);
    c->frame_beam_finish_wait = k.finish_wait;
    ASSERT_NE(t.StepUntil([&] { return c->GetActionState() == k.action; }, 400), -1);
    std::vector<std::pair<int, int>> shots;
    int last = -1, charges = static_cast<int>(t.Queued(120107).size());
    while (c->GetActionState() == k.action && last < 3000) {
      last = c->ActionCnt();
      t.Step();
      for (int id : {120108, 120109, 120110, 120111})
        if (!t.Queued(id).empty()) shots.emplace_back(id, last);
      charges += static_cast<int>(t.Queued(120107).size());
    }
    EXPECT_EQ(shots, k.shots);
    EXPECT_EQ(last, k.last_count);
    // Every 45 steps below 300, 30 below 450, 15 below 530: 7 + 5 + 6.
    EXPECT_EQ(charges, 18);
    EXPECT_EQ(c->NowState(), k.action == Action::Beam_2 ? 10 : 0);
    EXPECT_EQ(c->GetNowPositionAndState(), c->NowState() + c->GetNowPosition());
    c->Vanish();
    t.Step();
  }
}

// A stun during Beam_2 does not stop it: its lasers and explosions come
// after the stun at their counts, and the second value still becomes 10.
TEST_F(CinnammonTest, AStunDuringTheDoubleBeamDoesNotStopIt) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, 300}});
  ASSERT_NE(c, nullptr);
  ASSERT_NE(t.StepUntil([c] { return c->ActionCnt() == 600; }, 1000), -1);
  c->Stun();
  EXPECT_EQ(c->GetActionState(), Action::Beam_2);
  ASSERT_NE(t.StepUntil([c] { return c->state == EState::CONTROLABLE; }, 200), -1);
  EXPECT_EQ(c->ActionCnt(), 600);
  std::vector<int> lasers;
  while (c->GetActionState() == Action::Beam_2 && c->ActionCnt() < 3000) {
    const int count = c->ActionCnt();
    t.Step();
    if (!t.Queued(120110).empty()) lasers.push_back(count);
  }
  EXPECT_EQ(lasers, std::vector<int>{650});
  EXPECT_EQ(c->NowState(), 10);
}

// The walking rocks of a move with rock rain start between 800 and about
// 855 (the rain's divisor 22), around the centre point, turned at random,
// each hanging 60 steps; a landed rock breaks into three.
TEST_F(CinnammonTest, WalkingRocksUseTheRainsDivisor) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, 402}});
  ASSERT_NE(c, nullptr);
  std::vector<game::BulletManager::BulletCreateRequest> rocks;
  for (int i = 0; i < 400 && rocks.empty(); ++i) {
    t.Step();
    rocks = t.Queued(120104);
  }
  ASSERT_EQ(rocks.size(), 4u);
  EXPECT_EQ(c->ActionCnt(), 31) << "at the list's step 30";
  for (std::size_t i = 0; i < rocks.size(); ++i) {
    EXPECT_NEAR(rocks[i].high, 800.0f + 400.0f * i / 22, 1e-3f);
    EXPECT_LE(std::fabs(rocks[i].x - 0.0f), 200.0f);
    EXPECT_LE(std::fabs(rocks[i].y - (-150.0f)), 200.0f);
  }
  std::vector<game::BulletManager::BulletCreateRequest> pieces;
  for (int i = 0; i < 2000 && pieces.empty(); ++i) {
    t.Step();
    pieces = t.Queued(120106);
  }
  EXPECT_EQ(pieces.size(), 3u);
}

// Punches and the large rock: each fires at its counts from its point and
// ends when its clip has played out (the template's clips: 60 steps for the
// single punches, 72 for the close and double, 120 for the series, 180 for
// the rock).
TEST_F(CinnammonTest, PunchesAndTheLargeRockEndWithTheirClips) {
  ASSERT_TRUE(t.Ready());
  struct Shot {
    int id;
    int count;
    float dx;  // from the boss's x
  };
  struct Case {
    int action_no;
    Action action;
    std::vector<Shot> shots;
    int last_count;
  } cases[] = {
      {10, Action::OnePunch_R, {{120100, 30, 150}}, 60},
      {11, Action::OnePunch_L, {{120100, 30, -150}}, 60},
      {20, Action::OnePunch_LR, {{120101, 36, -150}, {120101, 36, 150}}, 72},
      {21, Action::DoublePunch, {{120102, 40, 0}}, 72},
      {101, Action::Punch_R_3, {{120100, 20, 150}, {120100, 50, 150}, {120100, 80, 150}}, 120},
      {202,
       Action::Punch_LR_2,
       {{120100, 20, -150}, {120100, 45, 150}, {120100, 70, -150}, {120100, 95, 150}},
       120},
      {100, Action::FallRock, {{120103, 30, 0}}, 180},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("action " + std::to_string(k.action_no));
    CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, k.action_no}});
    ASSERT_NE(c, nullptr);
    ASSERT_NE(t.StepUntil([&] { return c->GetActionState() == k.action; }, 400), -1);
    std::vector<Shot> shots;
    int last = -1;
    while (c->GetActionState() == k.action && last < 1000) {
      last = c->ActionCnt();
      t.Step();
      for (int id : {120100, 120101, 120102, 120103})
        for (const auto& r : t.Queued(id)) {
          shots.push_back({id, last, r.x - c->x});
          EXPECT_FLOAT_EQ(r.y, c->y + (id == 120103 ? -150.0f : id == 120102 ? -150.0f : -40.0f));
          EXPECT_EQ(r.high, id == 120103 ? 150.0f : 0.0f);
        }
    }
    ASSERT_EQ(shots.size(), k.shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i].id, k.shots[i].id) << i;
      EXPECT_EQ(shots[i].count, k.shots[i].count) << i;
      EXPECT_FLOAT_EQ(shots[i].dx, k.shots[i].dx) << i;
    }
    EXPECT_EQ(last, k.last_count) << "ends once its clip has finished";
    EXPECT_EQ(c->AnimeController()->GetPlayingAnime(), "Idle");
    c->Vanish();
    t.Step();
  }
}

// The large rock lands after its 180-step hang and breaks: a shake of 25
// for 90 steps on both axes, ten large and twenty small pieces within 180
// of the centre point.
TEST_F(CinnammonTest, TheLargeRockBreaksAroundTheCentrePoint) {
  ASSERT_TRUE(t.Ready());
  CommonMultiPartsEnemyCinnammon* c = Fighting({{kAny, 100}});
  ASSERT_NE(c, nullptr);
  std::vector<game::BulletManager::BulletCreateRequest> large, small;
  for (int i = 0; i < 3000 && large.empty(); ++i) {
    t.Step();
    large = t.Queued(120105);
    small = t.Queued(120106);
  }
  ASSERT_EQ(large.size(), 10u);
  EXPECT_EQ(small.size(), 20u);
  for (const auto* list : {&large, &small})
    for (const auto& r : *list) {
      EXPECT_LE(std::fabs(r.x), 180.0f);
      EXPECT_LE(std::fabs(r.y + 150.0f), 180.0f);
    }
  EXPECT_FLOAT_EQ(t.Shaker().Magnitude(), 25.0f);
  EXPECT_EQ(t.Shaker().Duration(), 90);
  EXPECT_TRUE(t.Shaker().Horizontal() && t.Shaker().Vertical());
}

}  // namespace
