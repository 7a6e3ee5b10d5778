#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/bosses/CommonEnemyDianaCrystal.h"
#include "game/bosses/CommonEnemyDianaI.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyAnimeController.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"
#include "tests/support/game/FightArea.h"

using game::CommonEnemyDianaI;
using Action = game::CommonEnemyDianaI::ActionState;
using WState = game::CommonEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;
using BState = game::Scene_Battle::STATE;

namespace {

constexpr int kFinalArea = 10510;
constexpr int kDianaI = 100151;
constexpr int kAny = kind_test::AreaBattle::kAnyValue;
constexpr int kIdle = 99;  // an action number its table lacks: the boss stands

// The first form of area 10510's boss row, made from its pooled template.
class DianaITest : public ::testing::Test {
 protected:
  // Through its fade-in and wait with no talk: the next step draws.
  CommonEnemyDianaI* Fighting(std::vector<std::pair<int, int>> lottery, int tile_y = 4) {
    if (!t.NoTalks() || !t.b.ScriptLottery(kDianaI, lottery)) return nullptr;
    CommonEnemyDianaI* d = t.Spawn<CommonEnemyDianaI>(kDianaI, 0, tile_y);
    if (d == nullptr || t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 400) == -1)
      return nullptr;
    return d;
  }
  static float Alpha(const CommonEnemyDianaI& d) {
    const game::EnemyAnimeController* a = d.anime_controller.Get();
    const engine::SpriteRenderer* r = a != nullptr ? a->sprite.Get() : nullptr;
    return r != nullptr ? r->color.a : -1.0f;
  }
  static float ShadowAlpha(const CommonEnemyDianaI& d) {
    const game::BattleShadow* s = d.Shadow();
    const engine::SpriteRenderer* r = s != nullptr ? s->sprite.Get() : nullptr;
    return r != nullptr ? r->color.a : -1.0f;
  }
  // Sets the HP to a share of its maximum.
  static void HPAt(CommonEnemyDianaI* d, float share) {
    d->HP = static_cast<int>(static_cast<float>(d->HPMax) * share);
  }
  // The open portals (a cleared one closes over a few steps).
  std::vector<const game::BattleMagicCircle*> Portals() {
    std::vector<const game::BattleMagicCircle*> out;
    for (const auto& c : game::BattleMagicCircleFactory::Instance(*t.b.world)->ActiveList())
      if (c && !c->ForceEnd()) out.push_back(c.Get());
    return out;
  }
  int Warnings(std::string_view text) {
    int n = 0;
    for (const auto& e : t.b.world.log.Entries())
      n += e.level == engine::LogLevel::Warning && e.line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  boss_test::BossBattle t{kFinalArea};
};

// It starts transparent and fades in by its curve over 60 steps, waits 90
// and then fights, its entry talk holding the battle.
TEST_F(DianaITest, FadesInWaitsAndTalksBeforeItFights) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.b.ScriptLottery(kDianaI, {{kAny, kIdle}}));
  CommonEnemyDianaI* d = t.Spawn<CommonEnemyDianaI>(kDianaI, 0, 4);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(t.StepUntil([d] { return d->GetState() == WState::APPEAR; }, 5), -1);
  EXPECT_FLOAT_EQ(Alpha(*d), 0.0f);
  float last = 0;
  int opaque_at = -1;
  for (int step = 1; step <= 70 && opaque_at < 0; ++step) {
    t.Step();
    EXPECT_GE(Alpha(*d), last) << "step " << step;
    last = Alpha(*d);
    if (last == 1.0f) opaque_at = step;
  }
  EXPECT_EQ(opaque_at, 61);
  const int fighting = t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 200);
  EXPECT_EQ(fighting, 91);
  EXPECT_EQ(d->GetState(), WState::MOVE);
  EXPECT_EQ(t.BattleState(), BState::STORY) << "the entry talk";
}

// Each threshold (80, 60, 40, 20 %) stuns once, in order, with or without
// a stun gauge; below 20 % nothing more comes.
TEST_F(DianaITest, EachThresholdStunsOnceInOrder) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, kIdle}});
  ASSERT_NE(d, nullptr);
  d->SPMax = d->SP = 0;
  d->isStunable = false;
  struct Case {
    float share;
    int lot_phase;
    bool stuns;
  };
  for (const Case& k :
       {Case{0.81f, 0, false}, Case{0.79f, 1, true}, Case{0.78f, 1, false}, Case{0.59f, 2, true},
        Case{0.6f, 2, false}, Case{0.39f, 3, true}, Case{0.19f, 4, true}, Case{0.05f, 4, false}}) {
    SCOPED_TRACE("HP share " + std::to_string(k.share));
    HPAt(d, k.share);
    t.Step();
    EXPECT_EQ(d->state, k.stuns ? EState::STUN : EState::CONTROLABLE);
    EXPECT_EQ(d->LotPhase(), k.lot_phase);
    if (k.stuns) {
      EXPECT_EQ(d->StunCount(), 0);
    }
    ASSERT_NE(t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 200), -1);
    t.Step();
    EXPECT_EQ(d->state, EState::CONTROLABLE) << "no second stun for one threshold";
  }
}

// One hit from 85 % to 35 % passes three thresholds: three stuns, each on
// the first controllable step after the one before has ended.
TEST_F(DianaITest, OneBigHitGivesItsStunsOneAfterAnother) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, kIdle}});
  ASSERT_NE(d, nullptr);
  HPAt(d, 0.85f);
  t.Step(3);
  ASSERT_EQ(d->state, EState::CONTROLABLE);
  HPAt(d, 0.35f);
  std::vector<int> stun_at, end_at;
  EState before = d->state;
  for (int step = 1; step <= 600; ++step) {
    t.Step();
    if (d->state == EState::STUN && before != EState::STUN) stun_at.push_back(step);
    if (d->state != EState::STUN && before == EState::STUN) end_at.push_back(step);
    before = d->state;
  }
  ASSERT_EQ(stun_at.size(), 3u);
  ASSERT_EQ(end_at.size(), 3u);
  EXPECT_EQ(stun_at[0], 1);
  EXPECT_EQ(stun_at[1], end_at[0] + 1);
  EXPECT_EQ(stun_at[2], end_at[1] + 1);
  EXPECT_EQ(d->LotPhase(), 3);
}

// A stun during a crystal action kills the crystal; the boss, its action
// resumed after the stun, keeps hovering while the crystal shrinks (made
// slow here to outlast the stun) and descends once it has ended and gone.
TEST_F(DianaITest, AStunKillsTheCrystalAndTheBossHoversUntilItHasGone) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, 1}});
  ASSERT_NE(d, nullptr);
  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 2; }, 200), -1);
  game::CommonEnemyDianaCrystal* c = d->Crystal();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Pattern(), 1);
  EXPECT_FLOAT_EQ(d->high, d->fly_max_high);
  c->dead_duration = 300;
  engine::Ref<game::CommonEnemyDianaCrystal> crystal(c);
  HPAt(d, 0.79f);
  t.Step();
  ASSERT_EQ(d->state, EState::STUN);
  EXPECT_EQ(c->state, EState::DEAD);
  ASSERT_NE(t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 200), -1);
  EXPECT_EQ(d->GetActionState(), Action::CrystalA);
  int hover = 0;
  while (crystal && hover < 400) {
    ASSERT_EQ(d->ActionPhase(), 2) << "hovering while the crystal shrinks";
    t.Step();
    ++hover;
  }
  EXPECT_GT(hover, 100);
  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 3; }, 2), -1);
  EXPECT_EQ(d->Crystal(), nullptr);
  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 4; }, 100), -1);
  EXPECT_FLOAT_EQ(d->high, 0.0f);
  EXPECT_NE(t.StepUntil([d] { return d->GetActionState() != Action::CrystalA; }, 100), -1);
}

// The walk goes down one tile at a time at the master move speed (1 a
// step) with 45-step rests, stops on row -4 and warps to its point; from
// that row or below it takes one tile and warps instead of walking off.
TEST_F(DianaITest, TheWalkGoesTileByTileAndStopsOnItsRow) {
  struct Case {
    int start_row, lowest_row, tiles;
  };
  for (const Case& k : {Case{4, -4, 8}, Case{-4, -5, 1}, Case{-6, -7, 1}}) {
    SCOPED_TRACE("from row " + std::to_string(k.start_row));
    boss_test::BossBattle b{kFinalArea};
    ASSERT_TRUE(b.Ready());
    ASSERT_TRUE(b.NoTalks() && b.b.ScriptLottery(kDianaI, {{kAny, 10}}));
    CommonEnemyDianaI* d = b.Spawn<CommonEnemyDianaI>(kDianaI, 0, k.start_row);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(b.StepUntil([d] { return d->GetActionState() == Action::MoveWarpL; }, 400), -1);
    std::vector<int> tile_steps;
    int lowest = d->tileY, step = 0;
    float y = d->y;
    for (; step < 2000 && d->ActionPhase() < 2; ++step) {
      const int row = d->tileY;
      b.Step();
      if (d->ActionPhase() < 2) {
        EXPECT_LE(y - d->y, 1.0f + 1e-4f) << "step " << step;
      }
      y = d->y;
      if (d->tileY != row) tile_steps.push_back(step);
      lowest = std::min(lowest, d->tileY);
    }
    EXPECT_EQ(lowest, k.lowest_row);
    ASSERT_EQ(static_cast<int>(tile_steps.size()), k.tiles);
    for (std::size_t i = 1; i < tile_steps.size(); ++i)
      EXPECT_EQ(tile_steps[i] - tile_steps[i - 1], 51 + 46) << "50 steps of walking, the arrival, the rest";
    ASSERT_NE(b.StepUntil([d] { return d->GetActionState() == Action::None; }, 1000), -1);
    EXPECT_EQ(d->tileX, -4);
    EXPECT_EQ(d->tileY, 3);
    EXPECT_FLOAT_EQ(d->y, 150.0f);
    EXPECT_FLOAT_EQ(Alpha(*d), 1.0f);
    EXPECT_FALSE(d->IsMuteki());
  }
}

// A summon fades the boss out where it stands (untouchable), opens a portal
// of its lists at each tile, waits hidden and fades it back in. Only the
// first summon_max summons open portals; later ones end at once.
TEST_F(DianaITest, SummonsOpenPortalsAtTheirTilesAtMostSummonMaxTimes) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, 20}});
  ASSERT_NE(d, nullptr);
  d->summon_wait = 5;
  d->warp_wait = 5;
  const float x = d->x, y = d->y;
  const std::size_t entries = d->summon_a_monster_ids.size();
  ASSERT_GT(entries, 0u);
  for (int use = 1; use <= d->summon_max + 1; ++use) {
    SCOPED_TRACE("summon " + std::to_string(use));
    if (use > d->summon_max) {
      // Drawn and ended within each step: it stays in sight, opening nothing.
      for (int i = 0; i < 30; ++i) {
        t.Step();
        ASSERT_EQ(d->GetActionState(), Action::None);
        ASSERT_TRUE(Portals().empty());
        ASSERT_FALSE(d->IsMuteki());
        ASSERT_FLOAT_EQ(Alpha(*d), 1.0f);
      }
      break;
    }
    ASSERT_NE(t.StepUntil([d] { return d->GetActionState() == Action::Summon_KarasuAndKakashi; }, 10), -1);
    EXPECT_TRUE(d->IsMuteki());
    ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 2; }, 200), -1);
    EXPECT_FLOAT_EQ(Alpha(*d), 0.0f);
    EXPECT_FLOAT_EQ(ShadowAlpha(*d), 0.0f);
    const auto portals = Portals();
    ASSERT_EQ(portals.size(), entries);
    for (std::size_t i = 0; i < entries; ++i) {
      const game::MstBattleEnemyTable& row = portals[i]->Table();
      EXPECT_EQ(row.enemy_id, d->summon_a_monster_ids[i]);
      EXPECT_EQ(row.pos_x, static_cast<int>(d->summon_a_positions[i].x));
      EXPECT_EQ(row.pos_y, static_cast<int>(d->summon_a_positions[i].y));
      EXPECT_EQ(row.create_length, d->summon_a_length[i]);
      EXPECT_EQ(portals[i]->IntervalSteps(), static_cast<int>(d->summon_a_interval[i] * 60.0f));
      EXPECT_EQ(row.lv_vital, d->level_vital);
      EXPECT_EQ(row.bosstype, game::BossType::None);
    }
    EXPECT_EQ(d->SummonCount(), use);
    game::BattleMagicCircleFactory::Instance(*t.b.world)->ForceClear();
    ASSERT_NE(t.StepUntil([d] { return d->GetActionState() == Action::None; }, 400), -1);
    EXPECT_FLOAT_EQ(d->x, x);
    EXPECT_FLOAT_EQ(d->y, y);
    EXPECT_FLOAT_EQ(Alpha(*d), 1.0f);
    EXPECT_FLOAT_EQ(ShadowAlpha(*d), 1.0f);
    EXPECT_FALSE(d->IsMuteki());
  }
  EXPECT_EQ(d->SummonCount(), d->summon_max);
}

// Summon lists of unequal lengths open the shortest list's portals and say so once.
TEST_F(DianaITest, UnequalSummonListsOpenTheShortestListsPortals) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, 21}});
  ASSERT_NE(d, nullptr);
  ASSERT_GE(d->summon_b_monster_ids.size(), 2u);
  d->summon_b_interval.resize(1);
  ASSERT_NE(t.StepUntil([d] { return d->ActionPhase() == 2; }, 300), -1);
  const auto portals = Portals();
  ASSERT_EQ(portals.size(), 1u);
  EXPECT_EQ(portals[0]->Table().enemy_id, d->summon_b_monster_ids[0]);
  EXPECT_EQ(Warnings("summon lists of unequal lengths"), 1);
}

// A stun while summoned enemies are coming closes the portals and kills the
// enemies already out; the summon, not reset, goes on hidden afterwards.
TEST_F(DianaITest, AStunClosesItsPortalsAndKillsItsSummons) {
  ASSERT_TRUE(t.Ready());
  CommonEnemyDianaI* d = Fighting({{kAny, 20}});
  ASSERT_NE(d, nullptr);
  auto* registry = game::BattleEnemyManager::Instance(*t.b.world);
  const auto living = [registry] {
    int n = 0;
    for (const auto& e : registry->EnemyList()) n += e && e->mst_id != kDianaI && e->IsNotDead() ? 1 : 0;
    return n;
  };
  ASSERT_NE(t.StepUntil([&] { return d->ActionPhase() == 2 && living() > 0; }, 400), -1);
  ASSERT_FALSE(Portals().empty());
  HPAt(d, 0.79f);
  t.Step();
  ASSERT_EQ(d->state, EState::STUN);
  EXPECT_TRUE(Portals().empty());
  EXPECT_EQ(living(), 0);
  ASSERT_NE(t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 200), -1);
  EXPECT_EQ(d->GetActionState(), Action::Summon_KarasuAndKakashi);
  EXPECT_EQ(d->ActionPhase(), 2);
  EXPECT_TRUE(d->IsMuteki());
}

// Killed, it clears its children, fades out over 60 steps, plays music 11
// and its after-battle talk; 150 steps after the talk it opens the second
// form's portal at the field's centre (an extra boss with its levels and
// music 17, 360 steps away) with the looping caution, and ends. The
// second form comes out of it 360 steps later.
TEST_F(DianaITest, DeathHandsOverToTheSecondFormsPortal) {
  ASSERT_TRUE(t.Ready());
  ASSERT_TRUE(t.b.ScriptLottery(kDianaI, {{kAny, kIdle}}));
  CommonEnemyDianaI* d = t.Spawn<CommonEnemyDianaI>(kDianaI, 0, 4);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(t.StepUntil(
                [&] {
                  testing_support::TapBattleTalk(*t.b.world);
                  return d->state == EState::CONTROLABLE && t.BattleState() == BState::CONTROLABLE;
                },
                3000),
            -1);
  auto* registry = game::BattleEnemyManager::Instance(*t.b.world);
  const auto kills = [registry](int id) {
    int n = 0;
    for (const auto& [kid, count] : registry->EnemyDeadCountList()) n += kid == id ? count : 0;
    return n;
  };
  d->HP = 1;
  kind_test::Shoot(t.b, d, kind_test::kSwordAttack);
  ASSERT_NE(t.StepUntil([d] { return d->state == EState::DEAD; }, 5), -1);
  EXPECT_EQ(kills(kDianaI), 1);
  EXPECT_FLOAT_EQ(t.Bgm().fade_add(), -0.02f);
  float last = 1;
  int faded = 0;
  while (d->DeadPhase() == 0 && faded < 100) {
    EXPECT_LE(Alpha(*d), last);
    last = Alpha(*d);
    t.Step();
    ++faded;
  }
  EXPECT_EQ(faded, 60);
  EXPECT_FLOAT_EQ(Alpha(*d), 0.0f);
  EXPECT_FLOAT_EQ(ShadowAlpha(*d), 0.0f);
  EXPECT_NE(t.BattleState(), BState::STORY);
  t.Step();
  EXPECT_NE(t.BgmClip().find("bgm_11_final_boss"), std::string::npos) << t.BgmClip();
  EXPECT_TRUE(t.Bgm().source()->loop);
  EXPECT_EQ(t.BattleState(), BState::STORY) << "the after-battle talk";
  ASSERT_NE(t.StepUntil(
                [&] {
                  testing_support::TapBattleTalk(*t.b.world);
                  return t.BattleState() == BState::CONTROLABLE;
                },
                3000),
            -1);
  const int wait = t.StepUntil([this] { return !Portals().empty(); }, 400);
  EXPECT_EQ(wait, d->diana_ii_wait);
  const auto portals = Portals();
  ASSERT_EQ(portals.size(), 1u);
  const game::BattleMagicCircle& p = *portals[0];
  const game::MstBattleEnemyTable& row = p.Table();
  EXPECT_EQ(row.id, -1);
  EXPECT_EQ(row.mst_id, -1);
  EXPECT_EQ(row.area_id, kFinalArea);
  EXPECT_EQ(row.enemy_id, CommonEnemyDianaI::kSecondForm);
  EXPECT_EQ(row.bosstype, game::BossType::ExtraBoss1);
  EXPECT_EQ(row.lv_vital, d->level_vital);
  EXPECT_EQ(row.lv_atk, d->level_attack);
  EXPECT_EQ(row.lv_def, d->level_defense);
  EXPECT_EQ(row.create_length, 1);
  EXPECT_EQ(row.pos_x, 0);
  EXPECT_EQ(row.pos_y, 0);
  EXPECT_EQ(row.bgm, 17);
  EXPECT_EQ(p.circle_type, game::BattleMagicCircleFactory::CircleType::None);
  EXPECT_EQ(p.DelayFrame(), 360);
  EXPECT_EQ(d->state, EState::END);
  EXPECT_TRUE(t.b.scene->boss_caution.Get() != nullptr && t.b.scene->boss_caution.Get()->activeSelf());
  EXPECT_NE(t.BgmClip().find("bgm_16_boss_warning_loop"), std::string::npos) << t.BgmClip();
  EXPECT_TRUE(t.Bgm().source()->loop);
  const auto second_form = [registry] {
    for (const auto& e : registry->EnemyList())
      if (e && e->mst_id == CommonEnemyDianaI::kSecondForm) return true;
    return false;
  };
  const int arrival = t.StepUntil(second_form, 500);
  EXPECT_GE(arrival, 355);
  EXPECT_LE(arrival, 362);
  EXPECT_EQ(kills(kDianaI), 1);
}

}  // namespace
