#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
// The content builder is an executable of its own; its talk check is built
// into this test from its source.
#include "engine/core/Json.h"
#include "tools/content_builder/TalkTemplateCheck.cpp"

namespace fs = std::filesystem;

namespace {

// The talk tables and talk templates of the game's content, in a directory of their own.
class TalkTemplateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path from = TEST_CONTENT_DIR;
    fs::create_directories(dir.path() / "master");
    for (const char* table : {"MstEventTalk", "MstEventTalkGroup", "MstBattleTalk"})
      fs::copy(from / "master" / (std::string(table) + ".json"), dir.path() / "master");
    for (const char* kind : {"EventTalk", "BattleTalk"}) {
      fs::create_directories(dir.path() / "Prefabs" / kind);
      fs::copy(from / "Prefabs" / kind, dir.path() / "Prefabs" / kind, fs::copy_options::recursive);
    }
  }
  void AddRow(const char* table, nlohmann::json row) {
    const fs::path file = dir.path() / "master" / (std::string(table) + ".json");
    nlohmann::json rows = nlohmann::json::parse(std::ifstream(file));
    rows.push_back(std::move(row));
    std::ofstream(file) << rows.dump();
  }
  testing_support::TempDir dir;
};

TEST_F(TalkTemplateCheckTest, TheDemoTalkFindsEveryTemplateAndBrokenRowsAreNamed) {
  EXPECT_EQ(content_builder::CheckTalkTemplates(dir.path()), std::vector<std::string>{});
  AddRow("MstEventTalk",
         {{"id", 90}, {"group_id", 2001}, {"command", 1}, {"param2", 1}, {"text", "EventChara_Nobody"}});
  AddRow("MstEventTalk",
         {{"id", 91}, {"group_id", 1001}, {"command", 2}, {"param1", 0}, {"text", "EventBG_Tower"}});
  AddRow("MstEventTalk",
         {{"id", 92}, {"group_id", 2001}, {"command", 11}, {"param2", 1}, {"text", "../Talk/TalkMessage"}});
  AddRow("MstBattleTalk",
         {{"id", 93}, {"group_id", 1}, {"command", 1}, {"param2", 0}, {"text", "BattleTalkChara_Nobody"}});
  AddRow("MstBattleTalk", {{"id", 94}, {"group_id", 1}, {"command", 2}, {"param1", 1}, {"text", "Anything"}});
  const std::vector<std::string> problems = content_builder::CheckTalkTemplates(dir.path());
  ASSERT_EQ(problems.size(), 4u) << "a battle SetBG loads nothing";
  EXPECT_NE(problems[0].find("MstEventTalk row 90 (group 2001, command 1): no built-in template"),
            std::string::npos);
  EXPECT_NE(
      problems[1].find("MstEventTalk row 91 (group 1001, command 2): a tutorial row loads 'EventBG_Tower'"),
      std::string::npos);
  EXPECT_NE(problems[2].find(
                "row 92 (group 2001, command 11): template name '../Talk/TalkMessage' is not a safe name"),
            std::string::npos);
  EXPECT_NE(problems[3].find(
                "MstBattleTalk row 93 (group 1, command 1): no template BattleTalk/BattleTalkChara_Nobody"),
            std::string::npos);
}

}  // namespace
