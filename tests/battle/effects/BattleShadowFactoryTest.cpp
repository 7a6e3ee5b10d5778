#include <gtest/gtest.h>

#include <string>

#include "engine/draw/SpriteRenderer.h"
#include "engine/resource/Template.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/frame/PrefabFactory.h"
#include "tests/battle/BattleTestWorld.h"
#include "tests/battle/effects/BattleShadowFactoryTestSupport.h"

using battle_test::BattleWorld;
using game::BattleShadow;
using game::BattleShadowFactory;

namespace {

using shadow_factory_test::BattleShadowFactoryTest;
using shadow_factory_test::Owner;

TEST_F(BattleShadowFactoryTest, PoolsOneTemplatePerTypeAndHidesThemOnRequest) {
  factory->PoolShadow(false);
  EXPECT_FALSE(factory->IsPooled()) << "templates arrive on a later frame";
  ASSERT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 30));
  EXPECT_EQ(factory->PoolMax(), 4);
  ASSERT_EQ(factory->PooledList().size(), 4u);
  for (int type = 0; type < 4; ++type) {
    BattleShadow* pooled = factory->GetPooled(type);
    ASSERT_NE(pooled, nullptr) << type;
    EXPECT_EQ(pooled->id, type);
    EXPECT_EQ(pooled->object().name(), "BattleShadow" + std::to_string(type));
    EXPECT_EQ(pooled->object().parent(), &factory->object());
  }
  EXPECT_EQ(w.w.log.Errors(), 0);
  factory->SetDisactivePoolShadow();
  for (int type = 0; type < 4; ++type) EXPECT_FALSE(factory->GetPooled(type)->object().activeSelf());
}

TEST_F(BattleShadowFactoryTest, TutorialHoldsTypeZeroAlone) {
  factory->shadow_type_length = 4;
  Pool(true);
  EXPECT_EQ(factory->PoolMax(), 1);
  ASSERT_EQ(factory->PooledList().size(), 1u);
  EXPECT_NE(factory->GetPooled(0), nullptr);
  Owner* owner = MakeOwner(0, 0);
  EXPECT_NE(factory->Create(owner, 0), nullptr);
  EXPECT_EQ(factory->Create(owner, 1), nullptr);
}

TEST_F(BattleShadowFactoryTest, NoTypesArePooledAtOnce) {
  for (int length : {0, -3}) {
    factory->shadow_type_length = length;
    factory->PoolShadow(false);
    EXPECT_TRUE(factory->IsPooled()) << length;
    EXPECT_EQ(factory->PoolMax(), 0) << length;
    EXPECT_EQ(factory->Create(MakeOwner(0, 0), 0), nullptr) << length;
  }
}

TEST_F(BattleShadowFactoryTest, CreateOfATypeWithoutTemplateGivesNone) {
  AddShipped(0);
  Owner* owner = MakeOwner(0, 0);
  for (int type : {-1, 1, 4, 99}) EXPECT_EQ(factory->Create(owner, type), nullptr) << type;
  EXPECT_TRUE(shadows->children().empty());
}

TEST_F(BattleShadowFactoryTest, ShadowFollowsItsOwnerEveryFrameAndStaysWhenTheOwnerIsGone) {
  AddShipped(2);
  factory->SetDisactivePoolShadow();
  Owner* owner = MakeOwner(10, 20);
  owner->scaleX = 2;
  BattleShadow* shadow = factory->Create(owner, 2);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->id, 2);
  EXPECT_EQ(shadow->Parent(), owner);
  EXPECT_EQ(shadow->object().parent(), shadows);
  EXPECT_TRUE(shadow->object().activeInHierarchy()) << "a copy of a hidden template is shown";
  EXPECT_EQ(shadow->global_position->LocalPosition(), (engine::Vec3{10, 18, 0})) << "in place at once";
  EXPECT_EQ(shadow->scale->LocalScale(), (engine::Vec3{2, 1, 1}));

  owner->x = -40;
  owner->y = 5;
  owner->scaleY = 0.5f;
  w->RunFrames(1);
  EXPECT_EQ(shadow->global_position->LocalPosition(), (engine::Vec3{-40, 3, 0}));
  EXPECT_EQ(shadow->scale->LocalScale(), (engine::Vec3{2, 0.5f, 1}));

  w->Destroy(&owner->object());
  w->RunFrames(2);
  ASSERT_EQ(shadow->Parent(), nullptr);
  EXPECT_EQ(shadow->global_position->LocalPosition(), (engine::Vec3{-40, 3, 0}));

  const engine::Ref<BattleShadow> ref(shadow);
  shadow->End();
  EXPECT_TRUE(ref) << "destroyed at the end of the frame";
  w->RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(BattleShadowFactoryTest, SetAlphaTintsTheSpriteWhite) {
  AddShipped(0);
  BattleShadow* shadow = factory->Create(MakeOwner(0, 0), 0);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(shadow->sprite.Get(), nullptr);
  for (float alpha : {0.0f, 0.25f, 1.0f}) {
    shadow->SetAlpha(alpha);
    EXPECT_EQ(shadow->sprite->color, (engine::Color{1, 1, 1, alpha}));
  }
}

// The shadow a bullet's row asks for: none for a negative shadowtype or a
// type without template; one kept for the bullet's life otherwise.
TEST_F(BattleShadowFactoryTest, BulletShadowByTheRowsShadowType) {
  AddShipped(1);
  w.SetTable("MstAttack", nlohmann::json::array({
                              battle_test::AttackRow(10, {{"shadowtype", -1}}),
                              battle_test::AttackRow(11, {{"shadowtype", 1}}),
                              battle_test::AttackRow(12, {{"shadowtype", 3}}),
                          }));
  w.AddBulletSystem({10, 11, 12});
  const std::pair<int, bool> cases[] = {{10, false}, {11, true}, {12, false}};
  for (auto [attack, has_shadow] : cases) {
    game::BulletObject* bullet = w.factory->Create(attack, 30, 40, 0, nullptr, nullptr, 0);
    ASSERT_NE(bullet, nullptr);
    BattleShadow* shadow = factory->CreateBulletShadow(*bullet);
    EXPECT_EQ(shadow != nullptr, has_shadow) << attack;
    EXPECT_EQ(factory->BulletShadowOf(*bullet), shadow) << attack;
    if (shadow == nullptr) continue;
    EXPECT_EQ(shadow->Parent(), bullet);
    EXPECT_EQ(shadow->id, 1);
    EXPECT_EQ(shadow->global_position->LocalPosition(), (engine::Vec3{30, 40, 0}));
  }
}

TEST_F(BattleShadowFactoryTest, BulletShadowEndsWithItsLifeAndANewLifeGetsItsOwn) {
  AddShipped(0);
  w.SetTable("MstAttack", nlohmann::json::array({battle_test::AttackRow(11, {{"shadowtype", 0}}),
                                                 battle_test::AttackRow(12, {{"shadowtype", -1}})}));
  w.AddBulletSystem({11});
  game::BulletObject* bullet = w.factory->Create(11, 5, 6, 0, nullptr, nullptr, 0);
  const engine::Ref<BattleShadow> first(factory->CreateBulletShadow(*bullet));
  ASSERT_TRUE(first);

  // A new life of the same bullet ends the old shadow.
  const engine::Ref<BattleShadow> second(factory->CreateBulletShadow(*bullet));
  ASSERT_TRUE(second);
  w->RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);

  factory->EndBulletShadow(*bullet);
  EXPECT_EQ(factory->BulletShadowOf(*bullet), nullptr);
  w->RunFrames(1);
  EXPECT_FALSE(second);
  factory->EndBulletShadow(*bullet);  // nothing left to end
}

// The bullets themselves ask: a bullet of a row with a shadow type carries
// its shadow from its start until it goes back to the factory.
TEST_F(BattleShadowFactoryTest, BulletsCarryTheirShadowUntilTheyAreReturned) {
  AddShipped(2);
  w.SetTable("MstAttack", nlohmann::json::array({battle_test::AttackRow(11, {{"shadowtype", 2}})}));
  w.AddBulletSystem({11});
  game::BulletObject* bullet = w.factory->Create(11, 5, 6, 0, nullptr, nullptr, 0);
  ASSERT_NE(bullet, nullptr);
  const engine::Ref<BattleShadow> shadow(factory->BulletShadowOf(*bullet));
  ASSERT_TRUE(shadow) << "the bullet's start asks for its shadow";
  EXPECT_EQ(shadow->Parent(), bullet);
  bullet->Dispose();
  w->RunFixedSteps(2);
  w->RunFrames(1);
  ASSERT_FALSE(bullet->IsInitialized());
  EXPECT_FALSE(shadow) << "the returned bullet's shadow is gone";
}

}  // namespace
