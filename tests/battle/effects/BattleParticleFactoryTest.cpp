#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/ParticleSystem.h"
#include "engine/resource/Template.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleParticleObject.h"
#include "game/frame/PrefabFactory.h"
#include "tests/battle/BattleTestWorld.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

using battle_test::BattleWorld;
using game::BattleParticleFactory;
using game::BattleParticleObject;
using game::ElementType;

namespace {

// A battle World with the initial scene's services and a particle factory
// that loads the shipped templates from their offline copies.
class BattleParticleFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto services = w->resources().LoadTemplate("System/Services");
    ASSERT_TRUE(services);
    w->Instantiate(*services);
    factory = w.Add<BattleParticleFactory>("BattleParticleFactory");
  }
  void Pool(std::vector<std::string> names, bool tutorial = false) {
    factory->particle_prefabs = std::move(names);
    factory->PoolParticle(tutorial);
    ASSERT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 30));
  }
  static engine::ParticleSystem* System(BattleParticleObject* effect) {
    return effect != nullptr && !effect->particles.empty() ? effect->particles[0].Get() : nullptr;
  }

  BattleWorld w;
  BattleParticleFactory* factory = nullptr;
};

TEST(BattleParticleFactoryNames, HitEffectByElement) {
  const std::pair<int, const char*> cases[] = {
      {0, "Particle_DamageEff_Normal"}, {1, "Particle_DamageEff_Sword"},  {2, "Particle_DamageEff_Arrow"},
      {3, "Particle_DamageEff_Fire"},   {4, "Particle_DamageEff_Water"},  {5, "Particle_DamageEff_Thunder"},
      {6, "Particle_DamageEff_Ground"}, {7, "Particle_DamageEff_Plant"},  {8, "Particle_DamageEff_Ice"},
      {9, "Particle_DamageEff_Normal"}, {-1, "Particle_DamageEff_Normal"}};
  for (auto [element, name] : cases)
    EXPECT_EQ(BattleParticleFactory::GetTypeEffectName(static_cast<ElementType>(element)), name) << element;
}

TEST(BattleParticleFactoryNames, EntryIsItsFileNameWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"Particle_Sword", "Particle_Sword"},
      {"Effects/Battle/Particle_Sword.prefab", "Particle_Sword"},
      {"Particle_Shield.json", "Particle_Shield"},
      {"a.b/Particle.x.y", "Particle.x"},
      {"Effects/", ""}};
  for (auto [entry, name] : cases) EXPECT_EQ(BattleParticleFactory::EntryName(entry), name) << entry;
}

TEST_F(BattleParticleFactoryTest, PoolsEachNameOnceAndCountsAFailedTemplateAsArrived) {
  factory->particle_prefabs = {"Particle_DamageEff_Fire", "Effects/Particle_Sword.prefab", "Particle_Missing",
                               "Particle_DamageEff_Fire"};
  factory->PoolParticle(false);
  EXPECT_FALSE(factory->IsPooled()) << "effects arrive on a later frame";
  ASSERT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 30));
  EXPECT_EQ(factory->PoolMax(), 3);
  ASSERT_EQ(factory->PooledList().size(), 2u);
  for (const char* name : {"Particle_DamageEff_Fire", "Particle_Sword"}) {
    BattleParticleObject* effect = factory->Find(name);
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_EQ(effect->prefabName, name);
    EXPECT_EQ(effect->object().parent(), &factory->object());
    EXPECT_TRUE(effect->object().activeInHierarchy()) << "effects stay shown";
    EXPECT_NE(System(effect), nullptr) << name;
  }
  EXPECT_EQ(factory->Find("Particle_Missing"), nullptr);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "particle生成失敗 :Particle_Missing"));
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Warning, "'Particle_DamageEff_Fire' is listed twice"));

  factory->SetDisactivePoolBullet();
  EXPECT_FALSE(factory->Find("Particle_Sword")->object().activeSelf());
}

TEST_F(BattleParticleFactoryTest, TutorialLoadsItsFiveBuiltInEffectsOnly) {
  Pool({"Particle_DamageEff_Fire"}, true);
  EXPECT_EQ(factory->PoolMax(), 5);
  ASSERT_EQ(factory->PooledList().size(), 5u);
  for (std::string_view name : BattleParticleFactory::kTutorialParticles)
    EXPECT_NE(factory->Find(name), nullptr) << name;
  EXPECT_EQ(factory->Find("Particle_DamageEff_Fire"), nullptr);
  EXPECT_EQ(w.w.log.Errors(), 0);
}

TEST_F(BattleParticleFactoryTest, EmptyListIsPooledAtOnce) {
  factory->PoolParticle(false);
  EXPECT_TRUE(factory->IsPooled());
  EXPECT_EQ(factory->PoolMax(), 0);
}

TEST_F(BattleParticleFactoryTest, EffectWithoutItsComponentIsLoggedLeftOutAndCounted) {
  // A bundle whose effect lacks the component, and no bundle of the other.
  bundle_test::WorldBundles bundles(*w);
  bundles.Add("Prefabs/BattleParticle/", "Particle_Bare",
              {{"Particle_Bare.json", R"({"name":"Particle_Bare"})"}});
  factory->particle_prefabs = {"Particle_Bare", "Particle_Gone"};
  factory->PoolParticle(false);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return factory->IsPooled(); }));
  EXPECT_TRUE(factory->PooledList().empty());
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "particle生成失敗 :Particle_Bare"));
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "particle生成失敗 :Particle_Gone"));
  w->RunFrames(1);
  EXPECT_EQ(w->Find("Particle_Bare"), nullptr) << "the bare object is destroyed";
}

TEST_F(BattleParticleFactoryTest, TwoCreatesInAStepEmitFromOneObjectAtTheSecondPoint) {
  Pool({"Particle_DamageEff_Normal"});
  const std::size_t objects = w->ObjectCount();
  BattleParticleObject* first = factory->Create("Particle_DamageEff_Normal", 10, 20, 5);
  BattleParticleObject* second = factory->Create("Particle_DamageEff_Normal", -30, 40, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(w->ObjectCount(), objects) << "nothing is cloned";
  EXPECT_EQ(first->global_position->LocalPosition(), (engine::Vec3{-30, 40, 0}));
  EXPECT_EQ(first->higher_position->LocalPosition(), (engine::Vec3{0, 0, 0}));
  engine::ParticleSystem* system = System(first);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->ParticleCount(), 2);
  EXPECT_EQ(system->Position(), (engine::Vec3{-30, 40, 0}));

  w->RunFrames(1);
  EXPECT_EQ(system->ParticleCount(), 2) << "a hit's particles outlive a frame";
  w->RunFrames(60);
  EXPECT_EQ(system->ParticleCount(), 0) << "and die within their lifetime";
}

TEST_F(BattleParticleFactoryTest, HeightRaisesTheEmittingNode) {
  Pool({"Particle_Shield"});
  BattleParticleObject* effect = factory->Create("Particle_Shield", 3, 4, 25);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(System(effect)->Position(), (engine::Vec3{3, 29, 0}));
}

TEST_F(BattleParticleFactoryTest, CreateOfANameNeverPooledDoesNothing) {
  Pool({"Particle_DamageEff_Normal"});
  const int logged = static_cast<int>(w.w.log.Entries().size());
  EXPECT_EQ(factory->Create("Particle_DamageEff_Fire", 1, 2, 3), nullptr);
  EXPECT_EQ(factory->Create("", 1, 2, 3), nullptr);
  EXPECT_EQ(System(factory->Find("Particle_DamageEff_Normal"))->ParticleCount(), 0);
  EXPECT_EQ(static_cast<int>(w.w.log.Entries().size()), logged);
}

// The hit of an enemy: the effect of the bullet row's element, at the bullet
// when the row has effectOnSelf, else at the enemy, on the ground.
TEST_F(BattleParticleFactoryTest, HitEffectOfTheRowsElementAtTheBulletOrTheTarget) {
  Pool({"Particle_DamageEff_Normal", "Particle_DamageEff_Fire", "Particle_DamageEff_Ice"});
  w.SetTable("MstAttack", nlohmann::json::array({
                              battle_test::AttackRow(1, {{"type", 3}, {"effectOnSelf", true}}),
                              battle_test::AttackRow(2, {{"type", 8}}),
                              battle_test::AttackRow(3, {{"type", 9}, {"effectOnSelf", true}}),
                          }));
  w.AddBulletSystem({1, 2, 3});
  auto* enemy = w.Add<battle_test::TestFighter>("Enemy");
  enemy->x = 100;
  enemy->y = -50;
  struct Case {
    int attack;
    const char* effect;
    engine::Vec3 at;
  };
  // A bullet at (7, 8) with height 4 is drawn at (7, 12).
  const Case cases[] = {{1, "Particle_DamageEff_Fire", {7, 12, 0}},
                        {2, "Particle_DamageEff_Ice", {100, -50, 0}},
                        {3, "Particle_DamageEff_Normal", {7, 12, 0}}};
  for (const Case& c : cases) {
    game::BulletObject* bullet = w.factory->Create(c.attack, 7, 8, 4, nullptr, nullptr, 0);
    ASSERT_NE(bullet, nullptr);
    BattleParticleObject* effect = factory->CreateHitEffect(*bullet, *enemy);
    ASSERT_NE(effect, nullptr) << c.attack;
    EXPECT_EQ(effect->prefabName, c.effect);
    EXPECT_EQ(System(effect)->Position(), c.at) << c.attack;
    EXPECT_EQ(System(effect)->ParticleCount(), 1) << c.attack;
  }
}

}  // namespace
