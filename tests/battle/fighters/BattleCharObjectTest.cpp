#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/fighters/BattleCharBuffDebuff.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using game::BattleCharObject;
using game::BattleObject;
using game::BulletObject;
using game::DamageType;
using nlohmann::json;

namespace {

class BattleCharObjectTest : public ::testing::Test {
 protected:
  BulletObject* MakeBullet(int attack_id, BattleCharObject* author, float damage_ratio = 1.0f) {
    auto* b = w.Add<BulletObject>("bullet");
    b->Init(0, 0, 0, attack_id, author, nullptr, 0);
    b->damage_ratio = damage_ratio;
    return b;
  }
  const game::MstBuffDebuff* BuffRow(int id) { return game::BattleMasterLookup::BuffDebuff(*w, id); }
  void StartBuff(TestFighter* f, int id) { w.Add<game::BattleCharBuffDebuff>("buff")->Init(BuffRow(id), f); }

  BattleWorld w;
};

TEST_F(BattleCharObjectTest, UniqueIdWrapsAfterTheLastId) {
  w->State<game::BattleObjectIdCounter>().unique = 9'999'999'998LL;
  EXPECT_EQ(BattleObject::GetUniqueID(*w), 9'999'999'998LL);
  EXPECT_EQ(BattleObject::GetUniqueID(*w), 0);
  EXPECT_EQ(BattleObject::GetUniqueID(*w), 1);
  // An object takes its id when it wakes.
  EXPECT_EQ(w.Add<TestFighter>()->uniqueID, 2);
}

TEST_F(BattleCharObjectTest, StatsAddBeforeTheyMultiplyInEitherOrder) {
  w.SetTable("MstBuffDebuff",
             json::array({
                 {{"mst_id", 1}, {"group_id", 1}, {"calcType", 1}, {"paramType", 3}, {"efficient", -50.0}},
                 {{"mst_id", 2}, {"group_id", 1}, {"calcType", 2}, {"paramType", 3}, {"efficient", 2.0}},
                 {{"mst_id", 3}, {"group_id", 2}, {"calcType", 1}, {"paramType", 3}, {"efficient", 10.0}},
                 {{"mst_id", 4}, {"group_id", 2}, {"calcType", 2}, {"paramType", 3}, {"efficient", 0.5}},
             }));
  auto* clamped = w.Add<TestFighter>();
  clamped->patk = 30;
  StartBuff(clamped, 1);
  StartBuff(clamped, 2);
  EXPECT_EQ(clamped->GetPhAttack(), 0);  // 30 - 50 clamps to 0, times 2

  auto* add_first = w.Add<TestFighter>();
  auto* mul_first = w.Add<TestFighter>();
  add_first->patk = mul_first->patk = 30;
  StartBuff(add_first, 3);
  StartBuff(add_first, 4);
  StartBuff(mul_first, 4);
  StartBuff(mul_first, 3);
  EXPECT_EQ(add_first->GetPhAttack(), 20);
  EXPECT_EQ(mul_first->GetPhAttack(), 20);
  EXPECT_EQ(add_first->GetMgAttack(), 0);  // other parameters are untouched

  auto* plain = w.Add<TestFighter>();
  plain->pdef = 12.9f;
  EXPECT_EQ(plain->GetPhDefense(), 12);
}

TEST_F(BattleCharObjectTest, HitLogEntriesOfOneAndZeroStepsGoAtTheNextUpdate) {
  auto* f = w.Add<TestFighter>();
  f->run_step = false;
  f->LogHit(7, 1);
  f->LogHit(8, 0);
  f->LogHit(9, 2);
  EXPECT_TRUE(f->IsAlreadyHit(7));
  EXPECT_TRUE(f->IsAlreadyHit(8));  // a 0-step entry blocks until the next update
  f->updateHitLog();
  EXPECT_FALSE(f->IsAlreadyHit(7));
  EXPECT_FALSE(f->IsAlreadyHit(8));
  EXPECT_TRUE(f->IsAlreadyHit(9));
  f->updateHitLog();
  EXPECT_FALSE(f->IsAlreadyHit(9));
}

struct DamageCase {
  const char* name;
  json attack;            // fields over AttackRow
  int author_level = -1;  // -1: no author
  int author_patk = 0;
  int author_matk = 0;
  float target_pdef = 0;
  float target_mdef = 0;
  int target_hp = 0;
  float damage_ratio = 1;
  float damage_rate = 1;
  int expected = 0;
};

TEST_F(BattleCharObjectTest, DamageFormulaTable) {
  const DamageCase cases[] = {
      {"level 0", {{"phatk", 100}}, 0, 40, 0, 50, 0, 0, 1, 1, 90},
      {"level 40", {{"phatk", 100}}, 40, 40, 0, 50, 0, 0, 1, 1, 190},
      {"magic part", {{"mgatk", 100}}, 0, 0, 40, 0, 50, 0, 1, 1, 90},
      {"RatioNowHP", {{"extype", 4}, {"exval", 0.5}, {"ignorephatk", true}}, 0, 40, 0, 0, 0, 300, 1, 1, 150},
      {"decayed ratio still deals lowest", {{"phatk", 100}, {"lowest", 7}}, 0, 40, 0, 0, 0, 0, 0, 1, 7},
      {"no author deals only lowest", {{"phatk", 100}, {"lowest", 3}}, -1, 0, 0, 0, 0, 0, 1, 1, 3},
      // 60 x 1.15f is 69 in 32-bit floats (68.99999857 in doubles).
      {"float truncation",
       {{"phatk", 60}, {"ignorephatk", true}, {"ignorephdef", true}},
       -1,
       0,
       0,
       0,
       0,
       0,
       1,
       1.15f,
       69},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    w.SetTable("MstAttack", json::array({AttackRow(10, c.attack)}));
    TestFighter* author = nullptr;
    if (c.author_level >= 0) {
      author = w.Add<TestFighter>("author");
      author->level_attack = c.author_level;
      author->patk = c.author_patk;
      author->matk = c.author_matk;
    }
    auto* target = w.Add<TestFighter>("target");
    target->pdef = c.target_pdef;
    target->mdef = c.target_mdef;
    target->HP = c.target_hp;
    EXPECT_EQ(target->CalcDamage(MakeBullet(10, author, c.damage_ratio), c.damage_rate), c.expected);
  }
  auto* target = w.Add<TestFighter>("target");
  EXPECT_EQ(target->CalcDamage(nullptr, 1), 0);
}

TEST_F(BattleCharObjectTest, StunAndShieldDamageUseTheStunPowers) {
  w.SetTable("MstAttack", json::array({AttackRow(10, {{"phatk", 999}, {"phstun", 100}, {"mgstun", 100}}),
                                       AttackRow(11, {{"attacktype", 11}, {"phatk", 50}, {"mgatk", 100}})}));
  auto* author = w.Add<TestFighter>("author");
  author->patk = 40;
  author->matk = 40;
  auto* target = w.Add<TestFighter>("target");
  target->pdef = 50;
  target->mdef = 50;
  BulletObject* hit = MakeBullet(10, author);
  EXPECT_EQ(target->CalcDamageShieldEnemy(hit), 180);  // 90 physical + 90 magical
  EXPECT_EQ(target->CalcDamageShieldTsukaima(hit), 180);
  // A raised shield cuts 50 % of the physical and all of the magical part.
  target->shield.Reset(MakeBullet(11, target));
  EXPECT_EQ(target->CalcDamageShieldTsukaima(hit), 45);
}

TEST_F(BattleCharObjectTest, DamageTypeFollowsTheElementRatios) {
  w.SetTable("MstTypeDamage",
             json::array({{{"elementType", 3}, {"sword", 1.25}}, {{"elementType", 4}, {"sword", 0.75}}}));
  w.SetTable("MstAttack", json::array({AttackRow(10, {{"type", 1}})}));
  BulletObject* bullet = MakeBullet(10, nullptr);
  const std::pair<game::ElementType, DamageType> cases[] = {{game::ElementType::Fire, DamageType::WEAK},
                                                            {game::ElementType::Water, DamageType::RESIST},
                                                            {game::ElementType::None, DamageType::NORMAL}};
  for (auto [element, expected] : cases) {
    auto* target = w.Add<TestFighter>();
    target->type1 = element;
    EXPECT_EQ(target->GetDamageType(bullet, nullptr), expected) << static_cast<int>(element);
  }
}

TEST_F(BattleCharObjectTest, SpreadOfTenAroundOneHundredStaysWithin95To105) {
  w.SetTable(
      "MstAttack",
      json::array({AttackRow(
          10, {{"phatk", 100}, {"ignorephatk", true}, {"ignorephdef", true}, {"randomRatio", 10.0}})}));
  auto* target = w.Add<TestFighter>();
  BulletObject* bullet = MakeBullet(10, nullptr);
  int lo = 1000, hi = -1000;
  for (int i = 0; i < 2000; ++i) {
    const int d = target->CalcDamage(bullet, 1);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_EQ(lo, 95);
  EXPECT_GE(hi, 104);
  EXPECT_LE(hi, 105);
}

TEST_F(BattleCharObjectTest, PoisonChanceAtToleranceOneHitsAQuarterOfDraws) {
  w.SetTable("MstAttack", json::array({AttackRow(10, {{"poison", 0.25}})}));
  auto* target = w.Add<TestFighter>();
  BulletObject* bullet = MakeBullet(10, nullptr);
  int poisoned = 0;
  for (int i = 0; i < 10000; ++i) poisoned += target->LotPoison(bullet, 1.0f) ? 1 : 0;
  EXPECT_NEAR(poisoned, 2500, 150);
  EXPECT_FALSE(target->LotParalyze(bullet, 1.0f));  // paralyze 0: never
}

TEST_F(BattleCharObjectTest, ParalysisLastsFrom120To1200Steps) {
  auto* f = w.Add<TestFighter>();
  const std::pair<float, int> cases[] = {{-1.0f, 120}, {0.0f, 120}, {0.5f, 660}, {1.0f, 1200}, {3.0f, 1200}};
  for (auto [regist, steps] : cases) EXPECT_EQ(f->GetFrameRecoveryParalyze(regist), steps) << regist;
  EXPECT_EQ(f->GetFrameRecoveryPoison(0.3f), 900);

  f->StartBadStatusParalyze();
  for (int i = 0; i < 120; ++i) f->UpdateBadStatus(0, 0);
  EXPECT_TRUE(f->isParalyze);  // the counter has just reached 120
  f->UpdateBadStatus(0, 0);
  EXPECT_FALSE(f->isParalyze);
}

TEST_F(BattleCharObjectTest, PoisonTicks31TimesThenEnds) {
  auto* f = w.Add<TestFighter>();
  f->HPMax = f->HP = 30000;
  f->StartBadStatusPoison();
  int steps = 0;
  while (f->isPoison && steps < 2000) {
    f->UpdateBadStatus(1.0f, 0);
    ++steps;
  }
  EXPECT_EQ(f->poison_ticks, 31);
  EXPECT_EQ(steps, 901);
  EXPECT_EQ(f->HP, 30000 - 31 * 600);  // 0.6 x 30000 / 30 per tick at tolerance 1
  EXPECT_EQ(f->CalcPoisonDamage(0.0f), 50);
  f->HPMax = 10;
  EXPECT_EQ(f->CalcPoisonDamage(0.0f), 1);  // at least 1
}

}  // namespace
