/*
 * Looks up each record type of the full table list by its kTable string and checks that the table
 * found reports the same name, then pins the table count at 43.
 */
#include <gtest/gtest.h>

#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "tests/data/MasterRecordsTestSupport.h"

namespace game {
namespace {

using namespace master_records_test;

TEST_F(MasterRecordsTest, EveryTableIsReachedByItsName) {
  ForEachTable(
      [&]<class R>() {
        const MstTableBase* table = tables_.Find(R::kTable);
        ASSERT_NE(table, nullptr) << R::kTable;
        EXPECT_EQ(table->Name(), R::kTable);
      },
      AllMasterTables{});
  EXPECT_EQ(MasterTables::Count(), 43u);
}

}  // namespace
}  // namespace game
