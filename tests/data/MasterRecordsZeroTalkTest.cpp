/*
 * Runs the shared zero-row check over the shop and talk table lists, each in its own test with
 * fresh tables and log, and requires that no error line was logged.
 */
#include <gtest/gtest.h>

#include "game/data/MstQuestRecords.h"
#include "tests/data/MasterRecordsTestSupport.h"
#include "tests/data/MasterRecordsZeroCheck.h"

namespace game {
namespace {

using namespace master_records_test;

TEST_F(MasterRecordsTest, MissingMembersReadAsZeroAndUnknownMembersAreIgnoredInShopTables) {
  ExpectMissingMembersReadAsZero(tables_, master_list::ShopMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
}

TEST_F(MasterRecordsTest, MissingMembersReadAsZeroAndUnknownMembersAreIgnoredInTalkTables) {
  ExpectMissingMembersReadAsZero(tables_, master_list::TalkMasterTables{});
  EXPECT_EQ(sink_.Errors(), 0);
}

}  // namespace
}  // namespace game
