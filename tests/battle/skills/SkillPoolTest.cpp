/*
 * Pools the skill cut-ins of a three-row familiar table and checks what becomes of the row that
 * has no template. One call starts the pooling and later frames finish it, so the test steps the
 * world until the factory reports itself pooled, and only then reads the list and the lookups by
 * id.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "tests/support/TestWorld.h"

namespace {

// The cut-in pool over the shipped templates, for a familiar table of the
// demo familiars 100 and 200 and a familiar 999 that has no cut-in.
class SkillPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MasterAccess(*world).LoadBuiltInTables();
    // Set after the built-in tables are loaded, so these three rows are the ones in force when
    // pooling starts.
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(
        "MstTsukaima", R"([{"id": 1, "mst_id": 100}, {"id": 2, "mst_id": 200}, {"id": 3, "mst_id": 999}])"));
    auto services = world->resources().LoadTemplate("System/Services");
    ASSERT_TRUE(services);
    world->Instantiate(*services);
    factory = world->CreateObject("SkillCutinFactory")->AddComponent<game::SkillCutinFactory>();
  }
  testing_support::GameWorld world;
  game::SkillCutinFactory* factory = nullptr;
};

TEST_F(SkillPoolTest, MissingTemplateIsLoggedAndCountedSoThePoolBecomesReadyWithoutIt) {
  factory->PoolSkillCutin();
  EXPECT_FALSE(factory->IsPooled()) << "templates arrive on a later frame";
  ASSERT_TRUE(world->RunUntil([&] { return factory->IsPooled(); }, 30));
  EXPECT_EQ(factory->PoolMax(), 3);
  // The maximum counts the table's rows, the list only the objects made: 3 rows less the one for
  // 999 leave 2.
  ASSERT_EQ(factory->PooledList().size(), 2u);
  ASSERT_NE(factory->GetPooled(100), nullptr);
  EXPECT_EQ(factory->GetPooled(100)->object().parent(), &factory->object());
  EXPECT_NE(factory->GetPooled(200), nullptr);
  EXPECT_EQ(factory->GetPooled(999), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "SkillCutin000999"));
  EXPECT_EQ(world.log.Errors(), 0);

  factory->SetDisactivePoolSkillCutin();
  EXPECT_FALSE(factory->GetPooled(100)->object().activeSelf());
}

}  // namespace
