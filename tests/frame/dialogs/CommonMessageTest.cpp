#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "tests/support/TestWorld.h"

using game::CommonMessage;
using game::LanguageType;
using testing_support::TestWorld;

namespace {

class CommonMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstCommonMessage", R"([
      {"id": 1, "mst_id": 10, "message": "[[name]] meets [[name]]", "message_en": "hello [[name]]"},
      {"id": 2, "mst_id": 11, "message": "Download [[value]] MB?"},
      {"id": 3, "mst_id": 12, "message": "[[a]][[b]]"}])"));
  }
  TestWorld world;
};

TEST_F(CommonMessageTest, ReplacesEveryOccurrenceOfAKey) {
  EXPECT_EQ(CommonMessage::Get(*world, 10, {{"[[name]]", "Rio"}}), "Rio meets Rio");
  EXPECT_EQ(CommonMessage::Get(*world, 10), "[[name]] meets [[name]]");
}

TEST_F(CommonMessageTest, AppliesKeysInOrderAndSkipsEmptyOnes) {
  // The first replacement makes the text the second one then finds.
  EXPECT_EQ(CommonMessage::Get(*world, 12, {{"[[a]]", "[[b"}, {"", "x"}, {"[[b]]", "!"}}), "[[b!");
  EXPECT_EQ(CommonMessage::Get(*world, 10, {{"[[name]]", "[[name]]"}}), "[[name]] meets [[name]]")
      << "replaced text is not searched again";
}

TEST_F(CommonMessageTest, MegabytesAreWholeAndTruncated) {
  struct Case {
    int bytes;
    const char* text;
  } cases[] = {{0, "0"}, {1048575, "0"}, {1048576, "1"}, {3 * 1048576, "3"}, {3 * 1048576 + 1048575, "3"}};
  for (const Case& c : cases) {
    const auto table = CommonMessage::GetMBValue(c.bytes);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].first, "[[value]]");
    EXPECT_EQ(table[0].second, c.text) << c.bytes;
  }
  EXPECT_EQ(CommonMessage::Get(*world, 11, CommonMessage::GetMBValue(3 * 1048576)), "Download 3 MB?");
}

TEST_F(CommonMessageTest, ReadsTheLanguageColumnAndGivesEmptyWhenThereIsNone) {
  EXPECT_EQ(CommonMessage::launguageType(*world), LanguageType::Japanese);
  EXPECT_EQ(CommonMessage::Get(*world, 99), "") << "no row";
  CommonMessage::SetLaunguageType(*world, LanguageType::English);
  EXPECT_EQ(CommonMessage::Get(*world, 10, {{"[[name]]", "Rio"}}), "hello Rio");
  EXPECT_EQ(CommonMessage::Get(*world, 11), "") << "an empty column";
  CommonMessage::SetLaunguageType(*world, static_cast<LanguageType>(9));
  EXPECT_EQ(CommonMessage::Get(*world, 10), "") << "a language outside the table";
}

}  // namespace
