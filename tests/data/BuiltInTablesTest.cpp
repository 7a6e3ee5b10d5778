#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/data/ContentCheck.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped resource tree: every enciphered table deciphers and loads with
// no logged error, every table has rows, and the references hold.
TEST(BuiltInTables, StartUpLoadsEveryTableWithoutError) {
  testing_support::GameWorld world;
  auto order = game::MasterAccess(*world).LoadBuiltInTables();
  auto& tables = world->State<game::MasterTables>();
  EXPECT_EQ(order.size(), game::MasterTables::Count() + 1);
  EXPECT_EQ(tables.LoadedCount(), static_cast<int>(game::MasterTables::Count()));
  EXPECT_EQ(world.log.Errors(), 0);
  EXPECT_EQ(world.log.Warnings(), 0);
  EXPECT_TRUE(game::CheckContent(tables).empty());
  EXPECT_NE(tables.Get<game::MstArea>(1001), nullptr);
}

}  // namespace
