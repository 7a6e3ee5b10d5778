#include <gtest/gtest.h>

#include "engine/draw/SpriteRenderer.h"
#include "tests/enemies/PortalTestWorld.h"

using game::BattleMagicCircle;
using CircleType = game::BattleMagicCircleFactory::CircleType;
using portal_test::PortalWorld;
using portal_test::Row;

namespace {

TEST(BattleMagicCircleFactory, HidesBothTemplatesAndOpensPortalsUnderTheField) {
  PortalWorld w;
  BattleMagicCircle* normal = w.circles->normal.Get();
  BattleMagicCircle* none = w.circles->none.Get();
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(normal->object().activeSelf());
  EXPECT_FALSE(none->object().activeSelf());
  EXPECT_EQ(normal->circle_type, CircleType::Normal);
  EXPECT_EQ(none->circle_type, CircleType::None);
  const struct {
    CircleType type;
    const char* sprite;
  } looks[] = {{CircleType::Normal, "effect/magic_circle_normal"},
               {CircleType::None, "effect/magic_circle_none"}};
  for (const auto& look : looks) {
    BattleMagicCircle* portal = w.circles->Create(0, 0, look.type, Row(1, 1, 1.0f), 0);
    ASSERT_NE(portal, nullptr);
    EXPECT_NE(portal, normal);
    EXPECT_NE(portal, none);
    EXPECT_EQ(portal->circle_type, look.type);
    EXPECT_EQ(portal->object().parent(), w.MagicCircles());
    ASSERT_NE(portal->scale_root.Get(), nullptr);
    auto* sprite = portal->scale_root->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, look.sprite);
  }
  EXPECT_EQ(w.w.log.Errors(), 0);
}

}  // namespace
