/*
 * Loads a row of only unknown members into the battle tables, expecting zero values back and no
 * error in the log.
 */
#include <gtest/gtest.h>

#include "game/data/MstBattleRecords.h"
#include "tests/data/MasterRecordsTestSupport.h"
#include "tests/data/MasterRecordsZeroCheck.h"

namespace game {
namespace {

using namespace master_records_test;

TEST_F(MasterRecordsTest, MissingMembersReadAsZeroAndUnknownMembersAreIgnoredInBattleTables) {
  ExpectMissingMembersReadAsZero(tables_, master_list::BattleMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
}

}  // namespace
}  // namespace game
