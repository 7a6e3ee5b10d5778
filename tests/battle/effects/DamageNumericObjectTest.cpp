#include <gtest/gtest.h>

#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/effects/DamageNumericObject.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::BattleWorld;
using game::DamageNumericFactory;
using game::DamageNumericObject;
using game::DamageType;

namespace {

// The battle's number factory, made from the shipped template.
class DamageNumericObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tmpl = w->resources().LoadTemplate("Prefabs/DamageNumeric/DamageNumericFactory");
    ASSERT_NE(tmpl, nullptr);
    factory = w->Instantiate(*tmpl)->GetComponent<DamageNumericFactory>();
    ASSERT_NE(factory, nullptr);
  }
  std::string Shown(const DamageNumericObject& n) const {
    std::string digits;
    for (int i = 0; i < 5; ++i)
      if (auto* r = n.Digit(i); r->object().activeSelf()) digits += r->sprite.back();
    return digits;
  }

  BattleWorld w;
  DamageNumericFactory* factory = nullptr;
};

TEST_F(DamageNumericObjectTest, DigitsShownByValue) {
  const std::pair<int, const char*> cases[] = {{123456, "99999"}, {100000, "99999"}, {99999, "99999"},
                                               {1000, "1000"},    {10, "10"},        {9, "9"},
                                               {0, ""},           {-5, ""}};
  for (auto [value, shown] : cases) {
    DamageNumericObject* n = factory->Create(0, 0, value, DamageType::NORMAL);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Shown(*n), shown) << value;
    EXPECT_EQ(n->VisibleDigits(), static_cast<int>(std::string(shown).size())) << value;
  }
  // Four digits lie 16 apart, centred: ones +24 ... thousands -24.
  DamageNumericObject* four = factory->Create(0, 0, 1000, DamageType::NORMAL);
  EXPECT_FLOAT_EQ(four->obj_0->object().LocalPosition().x, 24);
  EXPECT_FLOAT_EQ(four->obj_0000->object().LocalPosition().x, -24);
}

TEST_F(DamageNumericObjectTest, ZeroShowsNothingButLivesNinetySteps) {
  DamageNumericObject* n = factory->Create(0, 0, 0, DamageType::NORMAL);
  w->RunFixedSteps(89);
  EXPECT_TRUE(n->IsInitialized());
  w->RunFixedSteps(1);
  EXPECT_FALSE(n->IsInitialized());
  EXPECT_FALSE(n->object().activeSelf());
  ASSERT_EQ(factory->RecycleObjects().size(), 1u);
}

TEST_F(DamageNumericObjectTest, ReusedNumberStartsWhereItIsTold) {
  DamageNumericObject* first = factory->Create(10, 20, 5, DamageType::NORMAL);
  w->RunFixedSteps(90);
  ASSERT_FALSE(first->IsInitialized());
  DamageNumericObject* again = factory->Create(50, 60, 5, DamageType::NORMAL);
  ASSERT_EQ(again, first);
  EXPECT_FLOAT_EQ(again->x, 50);
  EXPECT_FLOAT_EQ(again->y, 60);
  EXPECT_FLOAT_EQ(again->global_position->LocalPosition().x, 50);
  w->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(again->x, 50 + again->addX);
  EXPECT_FLOAT_EQ(again->y, 60 + again->addY);
  EXPECT_FLOAT_EQ(again->global_position->LocalPosition().y, 60 + again->addY);
}

TEST_F(DamageNumericObjectTest, ResistNumberTakesResistColourAndScale) {
  DamageNumericObject* n = factory->Create(0, 0, 42, DamageType::RESIST);
  EXPECT_EQ(n->obj_0->color, factory->color_resist);
  w->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(n->scale->LocalScale().x, factory->scale_resist.Evaluate(0));
  EXPECT_FLOAT_EQ(factory->GetScale(static_cast<DamageType>(9), 0.5f), 1.0f);
  EXPECT_EQ(factory->GetColor(static_cast<DamageType>(9)), factory->color_normal);
  EXPECT_EQ(factory->GetNumericSprite(10), "");
}

TEST_F(DamageNumericObjectTest, NumberCreatedWhilePausedWaitsForPlay) {
  w.SetState(game::BattleState::STATE::PAUSE);
  DamageNumericObject* n = factory->Create(5, 5, 7, DamageType::NORMAL);
  EXPECT_EQ(n->VisibleDigits(), 1);
  w->RunFixedSteps(10);
  EXPECT_FLOAT_EQ(n->x, 5);
  EXPECT_EQ(n->Cnt(), 0);
  w.SetState(game::BattleState::STATE::CONTROLABLE);
  w->RunFixedSteps(1);
  EXPECT_EQ(n->Cnt(), 1);
}

TEST_F(DamageNumericObjectTest, LifeOfZeroStepsEndsAtOnce) {
  factory->total_frame = 0;
  DamageNumericObject* n = factory->Create(0, 0, 3, DamageType::NORMAL);
  w->RunFixedSteps(1);
  EXPECT_FALSE(n->IsInitialized());
}

}  // namespace
