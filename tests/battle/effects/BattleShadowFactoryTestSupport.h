#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/fighters/BattleObject.h"
#include "tests/battle/BattleTestWorld.h"

// The fixture of the shadow factory tests (BattleShadowFactory*Test.cpp).
namespace shadow_factory_test {

using battle_test::BattleWorld;
using game::BattleShadowFactory;

// An owner with a ground point, a shadow point a little below it and a scale.
class Owner : public game::BattleObject {
 public:
  engine::Vec3 GetPosition() const override { return {x, y + high, 0}; }
  engine::Vec3 GetScale() const override { return {scaleX, scaleY, 1}; }
  engine::Vec3 GetGlobalPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetHighPosition() const override { return {0, high, 0}; }
  engine::Vec3 GetShadowPosition() const override { return {x, y - 2, 0}; }
};

// A battle World with a shadow factory whose shadows hang under "Shadows".
class BattleShadowFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shadows = w->CreateObject("Shadows");
    factory = w.Add<BattleShadowFactory>("BattleShadowFactory");
    factory->root.Reset(shadows);
  }
  void Pool(bool tutorial = false) {
    factory->PoolShadow(tutorial);
    ASSERT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 30));
  }
  // The shipped template of a type, added as if it had arrived.
  void AddShipped(int type) {
    auto tmpl = w->resources().LoadTemplate("Prefabs/BattleShadow/BattleShadow" + std::to_string(type));
    ASSERT_TRUE(tmpl);
    ASSERT_TRUE(factory->AddTemplate(type, tmpl));
  }
  Owner* MakeOwner(float x, float y) {
    Owner* o = w.Add<Owner>("Owner");
    o->x = x;
    o->y = y;
    return o;
  }

  BattleWorld w;
  engine::SceneObject* shadows = nullptr;
  BattleShadowFactory* factory = nullptr;
};

}  // namespace shadow_factory_test
