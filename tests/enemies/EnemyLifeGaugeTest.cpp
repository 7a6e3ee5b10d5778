#include <gtest/gtest.h>

#include <cmath>

#include "tests/enemies/EnemyGaugeTestWorld.h"

using game::BossLifeGauge;
using game::EnemyLifeGaugeBase;
using game::EnemyObject;
using game::ZakoLifeGauge;
using gauge_test::GaugeWorld;
using GState = game::EnemyLifeGaugeBase::State;

namespace {

// Frames that cover the death's 0.1 s wait and 0.25 s shrink.
constexpr int kDeathFrames = 30;

TEST(ZakoLifeGauge, AnOrdinaryEnemyGetsASmallGaugeOverItUnderTheFieldRoot) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010, 2, 3);
  auto* gauge = dynamic_cast<ZakoLifeGauge*>(e->HPGauge());
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->is_boss);
  EXPECT_EQ(gauge->state(), GState::Active);
  EXPECT_EQ(gauge->object().parent(), w.GaugeRoot());
  EXPECT_TRUE(gauge->object().activeInHierarchy());
  EXPECT_FLOAT_EQ(GaugeWorld::Life(e)->fill_amount, 1.0f);
  // Ground (100, 150) plus height (0, defHigh 0).
  EXPECT_EQ(gauge->object().LocalPosition().x, 100.0f);
  EXPECT_EQ(gauge->object().LocalPosition().y, 150.0f);
  EXPECT_EQ(w.w.log.Errors(), 0) << w.Errors();

  // It follows the ground, lunge and height nodes every frame, not the stun shake.
  e->attack_position->SetLocalPosition({5, 0, 0});
  e->high = 20;
  e->stun_position->SetLocalPosition({7, 7, 0});
  w->RunFrames(1);
  EXPECT_EQ(gauge->object().LocalPosition().x, 105.0f);
  EXPECT_EQ(gauge->object().LocalPosition().y, 170.0f);
}

TEST(ZakoLifeGauge, AfterTwoHitsTheDamageBarShowsTheHpBeforeTheSecond) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  w.Hit(e);
  w.Hit(e);
  ASSERT_EQ(e->HP, 80);
  EXPECT_EQ(e->HPGauge()->hp(), 80);
  EXPECT_EQ(e->HPGauge()->prevHP(), 90);
  EXPECT_FLOAT_EQ(GaugeWorld::Life(e)->fill_amount, 0.8f);
  EXPECT_FLOAT_EQ(GaugeWorld::DamageBar(e)->fill_amount, 0.9f);
  EXPECT_FLOAT_EQ(GaugeWorld::DamageBar(e)->color.a, 1.0f);
}

TEST(ZakoLifeGauge, AHealHidesTheDamageBarAtOnce) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  w.Hit(e);
  w.Hit(e);
  w.Heal(e);
  ASSERT_EQ(e->HP, 85);
  EXPECT_EQ(e->HPGauge()->prevHP(), 85);
  EXPECT_FLOAT_EQ(GaugeWorld::Life(e)->fill_amount, 0.85f);
  EXPECT_FLOAT_EQ(GaugeWorld::DamageBar(e)->fill_amount, 0.85f);
}

TEST(ZakoLifeGauge, ThePoisonTickMovesTheBarLikeAHit) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  e->PoisonDamage(1.0f);
  EXPECT_LT(e->HP, 100);
  EXPECT_EQ(e->HPGauge()->hp(), e->HP);
  EXPECT_EQ(e->HPGauge()->prevHP(), 100);
}

TEST(ZakoLifeGauge, TheDamageBarStandsOneSecondThenFadesOver25Frames) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  w.Hit(e);
  const engine::Image* bar = GaugeWorld::DamageBar(e);
  int standing = 0;
  while (standing < 120 && bar->color.a == 1.0f) {
    w->RunFrames(1);
    ++standing;
  }
  // The first fading frame is the one that finds a second passed.
  EXPECT_GE(standing, 60);
  EXPECT_LE(standing, 61);
  EXPECT_NEAR(bar->color.a, 0.96f, 1e-5f);
  w->RunFrames(23);
  EXPECT_NEAR(bar->color.a, 0.04f, 1e-5f);
  EXPECT_TRUE(e->HPGauge()->IsFading());
  w->RunFrames(1);
  EXPECT_EQ(bar->color.a, 0.0f);
  EXPECT_TRUE(e->HPGauge()->IsFading());
  w->RunFrames(1);
  EXPECT_FALSE(e->HPGauge()->IsFading());

  // A new hit makes the bar opaque again and restarts the hold.
  w.Hit(e);
  EXPECT_EQ(bar->color.a, 1.0f);
  w->RunFrames(30);
  EXPECT_EQ(bar->color.a, 1.0f);
}

TEST(ZakoLifeGauge, AnEnemyWithoutAMaximumShowsAnEmptyBar) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1030);
  ASSERT_EQ(e->HPMax, 0);
  EXPECT_EQ(GaugeWorld::Life(e)->fill_amount, 0.0f);
  EXPECT_EQ(GaugeWorld::DamageBar(e)->fill_amount, 0.0f);
}

TEST(ZakoLifeGauge, SetVisibleScalesTheDisplayNode) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  auto* gauge = dynamic_cast<ZakoLifeGauge*>(e->HPGauge());
  ASSERT_NE(gauge, nullptr);
  gauge->SetVisible(false);
  EXPECT_EQ(gauge->disp_root->LocalScale().x, 0.0f);
  gauge->SetVisible(true);
  EXPECT_EQ(gauge->disp_root->LocalScale().x, 1.0f);
}

TEST(EnemyLifeGauge, ADeathShrinksTheGaugeAwayIntoTheRecycleListAndTheNextEnemyReusesIt) {
  GaugeWorld w;
  EnemyObject* first = w.Enemy(1010);
  EnemyLifeGaugeBase* gauge = first->HPGauge();
  first->Dead();
  EXPECT_EQ(first->HPGauge(), nullptr);
  EXPECT_EQ(gauge->state(), GState::Dead);
  w->RunFrames(kDeathFrames);
  EXPECT_EQ(gauge->state(), GState::None);
  EXPECT_FALSE(gauge->object().activeSelf());
  ASSERT_EQ(w.gauges->RecycleObjects().size(), 1u);

  EnemyObject* second = w.Enemy(1020, 1, 1);
  EXPECT_EQ(second->HPGauge(), gauge);
  EXPECT_TRUE(w.gauges->RecycleObjects().empty());
  EXPECT_EQ(gauge->state(), GState::Active);
  EXPECT_TRUE(gauge->object().activeSelf());
  EXPECT_EQ(gauge->object().LocalPosition().x, 50.0f);
  // A boss never takes a small gauge from the recycle list.
  second->Dead();
  w->RunFrames(kDeathFrames);
  EnemyObject* boss = w.Boss();
  EXPECT_NE(boss->HPGauge(), gauge);
  EXPECT_TRUE(boss->HPGauge()->is_boss);
}

// Dead, then the Vanish that ends a death fall, tell of one death twice:
// the gauge closes once, the boss count falls by one, and a gauge already
// reused by another enemy is not closed by the first enemy's late Vanish.
TEST(EnemyLifeGauge, ADeathToldTwiceClosesTheGaugeOnce) {
  GaugeWorld w;
  EnemyObject* a = w.Boss();
  w.Boss();
  ASSERT_EQ(w.gauges->boss_gauge_count, 2);
  EnemyLifeGaugeBase* gauge = a->HPGauge();
  a->Dead();
  gauge->OnDead();
  w->RunFrames(kDeathFrames);
  EXPECT_EQ(w.gauges->boss_gauge_count, 1);
  EXPECT_EQ(w.gauges->RecycleObjects().size(), 1u);
  // A recycled gauge ignores a late death.
  gauge->OnDead();
  w->RunFrames(kDeathFrames);
  EXPECT_EQ(gauge->state(), GState::None);
  EXPECT_EQ(w.gauges->boss_gauge_count, 1);

  // The dead enemy is still falling when a new boss takes its old gauge.
  ASSERT_EQ(a->state, EnemyObject::EnemyObjectState::DEAD);
  EnemyObject* c = w.Boss();
  ASSERT_EQ(c->HPGauge(), gauge);
  a->Vanish();
  w->RunFrames(kDeathFrames);
  EXPECT_EQ(gauge->state(), GState::Active);
  EXPECT_EQ(w.gauges->boss_gauge_count, 2);
  EXPECT_TRUE(w.gauges->RecycleObjects().empty());
}

TEST(EnemyLifeGauge, AGaugeWhoseEnemyIsDestroyedWithoutADeathCloses) {
  GaugeWorld w;
  EnemyObject* e = w.Enemy(1010);
  EnemyLifeGaugeBase* gauge = e->HPGauge();
  w->Destroy(&e->object());
  w->RunFrames(1 + kDeathFrames);
  EXPECT_EQ(gauge->state(), GState::None);
  EXPECT_EQ(w.gauges->RecycleObjects().size(), 1u);
}

TEST(BossLifeGauge, ShowsTheNameAndTotalLevel) {
  GaugeWorld w;
  EnemyObject* boss = w.Boss(1020);
  auto* gauge = dynamic_cast<BossLifeGauge*>(boss->HPGauge());
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->is_boss);
  EXPECT_EQ(gauge->name->text, "Slime");
  EXPECT_EQ(gauge->level->text, "Lv.30");
  EXPECT_EQ(gauge->object().parent(), w.GaugeRoot());
  EXPECT_EQ(w.w.log.Errors(), 0) << w.Errors();
  // A boss shows no name label.
  EXPECT_TRUE(w.names->ActiveList().empty());
}

TEST(BossLifeGauge, GaugesStackUpwardAndOneMadeAfterADeathTakesTheHighestFreePlace) {
  GaugeWorld w;
  EnemyObject* bosses[3] = {w.Boss(), w.Boss(), w.Boss()};
  const float expected[3] = {-240.0f, -200.0f, -160.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bosses[i]->HPGauge()->object().LocalPosition().x, 0.0f) << i;
    EXPECT_EQ(bosses[i]->HPGauge()->object().LocalPosition().y, expected[i]) << i;
  }
  EnemyLifeGaugeBase* first = bosses[0]->HPGauge();
  bosses[0]->Dead();
  // The count falls only when the shrink has ended.
  EXPECT_EQ(w.gauges->boss_gauge_count, 3);
  w->RunFrames(kDeathFrames);
  EXPECT_EQ(w.gauges->boss_gauge_count, 2);
  EnemyObject* fourth = w.Boss();
  EXPECT_EQ(fourth->HPGauge(), first);
  EXPECT_EQ(fourth->HPGauge()->object().LocalPosition().y, -160.0f);
  // The gauges on screen did not move.
  EXPECT_EQ(bosses[1]->HPGauge()->object().LocalPosition().y, -200.0f);
  EXPECT_EQ(bosses[2]->HPGauge()->object().LocalPosition().y, -160.0f);
}

}  // namespace
