/*
 * Runs the shared zero-row check over the familiar and level table lists, one test per list; the
 * error count of 0 shows that unknown members are skipped without an error line.
 */
#include <gtest/gtest.h>

#include "game/data/MstFamiliarRecords.h"
#include "tests/data/MasterRecordsTestSupport.h"
#include "tests/data/MasterRecordsZeroCheck.h"

namespace game {
namespace {

using namespace master_records_test;

TEST_F(MasterRecordsTest, MissingMembersReadAsZeroAndUnknownMembersAreIgnoredInFamiliarTables) {
  ExpectMissingMembersReadAsZero(tables_, master_list::FamiliarMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
}

TEST_F(MasterRecordsTest, MissingMembersReadAsZeroAndUnknownMembersAreIgnoredInLevelTables) {
  ExpectMissingMembersReadAsZero(tables_, master_list::LevelMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
}

}  // namespace
}  // namespace game
