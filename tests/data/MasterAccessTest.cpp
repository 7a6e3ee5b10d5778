#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

class MasterAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->settings().Set("master.key_phrase", "test-phrase");
    world->settings().Set("master.iv_phrase", "iv-phrase");
  }
  void WriteResource(const std::string& rel, const std::string& text) {
    auto p = world->resources().Root() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void WriteTable(const std::string& name, const std::string& json) {
    WriteResource("MasterData/" + name, game::MasterAccess(*world).EncryptMaster(json));
  }
  TestWorld world;
};

// Expected texts made with the openssl command line:
//   printf TEXT | openssl enc -aes-256-cbc -K <sha256("test-phrase")> -iv <sha256("iv-phrase")[0:16]> -base64
//   -A
TEST_F(MasterAccessTest, CipherMatchesTheOpensslCommandLine) {
  game::MasterAccess access(*world);
  struct Case {
    const char* plain;
    const char* cipher;
  } cases[] = {
      {R"([{"mst_id":1001,"name":"Grass"}])",
       "ZpgqMLOHLztYgzkFzAq5/43KlaWRZjtg79b55Q/KMdlJLqnIhtaxtg/j/WYlviZB"},
      {"", "DDDmQuiw/1rLRz5eGe0wfA=="},
      {"Zauberw\xc3\xbcrfel", "hFLeF8HYPmO6xRDmQFY+9A=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(access.EncryptMaster(c.plain), c.cipher);
    auto back = access.DecryptMaster(c.cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.plain);
  }
  EXPECT_EQ(access.EncryptMaster("same"), access.EncryptMaster("same")) << "fixed vector";
  EXPECT_EQ(access.EncryptMaster("").size(), 24u);
  EXPECT_FALSE(access.DecryptMaster("not base64 !"));
  EXPECT_FALSE(access.DecryptMaster("EDDmQuiw/1rLRz5eGe0wfA==")) << "bad padding after deciphering";
}

TEST_F(MasterAccessTest, StartUpLoadsListThenRowsLastToFirst) {
  WriteTable("list", R"([{"mstName":"MstItem","version":1},{"mstName":"MstArea","version":1}])");
  WriteTable("MstItem", R"([{"mst_id":1001,"name":"Jewel"}])");
  WriteTable("MstArea", R"([{"mst_id":1001,"name":"Meadow"}])");
  auto order = game::MasterAccess(*world).LoadBuiltInTables();
  EXPECT_EQ(order, (std::vector<std::string>{"list", "MstArea", "MstItem"}));
  auto& tables = world->State<game::MasterTables>();
  EXPECT_EQ(tables.Get<game::MstItem>(1001)->name, "Jewel");
  EXPECT_EQ(tables.Get<game::MstArea>(1001)->name, "Meadow");
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(MasterAccessTest, DamagedOrMissingTableIsSkippedAndTheOthersLoad) {
  WriteTable("list", R"([{"mstName":"MstItem","version":1},{"mstName":"MstArea","version":1}])");
  WriteResource("MasterData/MstItem", "this is not a cipher text");
  WriteTable("MstArea", R"([{"mst_id":1001,"name":"Meadow"}])");
  game::MasterAccess(*world).LoadBuiltInTables();
  auto& tables = world->State<game::MasterTables>();
  EXPECT_NE(tables.Get<game::MstArea>(1001), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "master table MstItem"));
  EXPECT_EQ(tables.LoadedCount(), 1);

  // A text that deciphers but is not JSON leaves the loaded table as it was.
  WriteTable("MstArea", "garbage");
  game::MasterAccess(*world).DefaultMasterLoad("MstArea");
  EXPECT_NE(tables.Get<game::MstArea>(1001), nullptr);

  EXPECT_EQ(game::MasterAccess(*world).DefaultMasterLoad("MstNothing"), "");
}

TEST_F(MasterAccessTest, NoPassPhraseReachesTheLog) {
  WriteResource("MasterData/MstItem", "broken");
  game::MasterAccess(*world).DefaultMasterLoad("MstItem");
  for (const auto& e : world.log.Entries()) {
    EXPECT_EQ(e.line.find("test-phrase"), std::string::npos);
    EXPECT_EQ(e.line.find("iv-phrase"), std::string::npos);
  }
}

// The pass phrases are read when a MasterAccess is made: changing them
// afterwards changes the cipher of the next one made, not of that one.
TEST_F(MasterAccessTest, PassPhrasesAreReadWhenMade) {
  const game::MasterAccess before(*world);
  const std::string cipher = before.EncryptMaster("[]");
  world->settings().Set("master.key_phrase", "another-phrase");
  EXPECT_EQ(before.EncryptMaster("[]"), cipher);
  EXPECT_EQ(before.DecryptMaster(cipher), std::string("[]"));
  const game::MasterAccess after(*world);
  EXPECT_NE(after.EncryptMaster("[]"), cipher);
  EXPECT_NE(after.DecryptMaster(cipher).value_or(""), "[]");
}

// The stored text comes back byte for byte, whatever its size.
TEST_F(MasterAccessTest, StoredTextIsReturnedAsStored) {
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{65537}, std::size_t{300001}}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919u + size) % 256u);
    WriteResource("MasterData/MstItem", bytes);
    EXPECT_EQ(game::MasterAccess(*world).DefaultMasterLoad("MstItem"), bytes) << size;
  }
  EXPECT_EQ(world->State<game::MasterTables>().LoadedCount(), 0) << "none of them deciphers";
}

// The built-in tables of a start-up with every fault a table can have.
void WriteFaultyTables(TestWorld& w) {
  const game::MasterAccess access(*w);
  const auto write = [&w](const std::string& name, const std::string& text) {
    auto p = w->resources().Root() / "MasterData" / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  };
  write("list", access.EncryptMaster(R"([{"mstName":"MstItem"},{"mstName":"MstArea"},{"mstName":"../up"},
      {"mstName":"MstQuest"},{"mstName":"MstNothing"},{"mstName":"MstWorld"},{"mstName":"MstReward"},
      {"mstName":"MstSound"}, 7])"));
  write("MstItem", access.EncryptMaster(R"([{"mst_id":1,"name":"Jewel"},{"mst_id":1,"name":"Again"}])"));
  write("MstArea", access.EncryptMaster(R"([{"mst_id":1001,"name":"Meadow"},{"mst_id":"x"},7])"));
  write("MstQuest", "not a cipher text");
  write("MstNothing", access.EncryptMaster("[]"));
  write("MstWorld", "");  // MstReward has no file
  write("MstSound", access.EncryptMaster("[{"));
}

std::vector<std::string> LoggedLines(const TestWorld& w) {
  std::vector<std::string> lines;
  for (const auto& e : w.log.Entries())
    lines.push_back(std::to_string(static_cast<int>(e.level)) + " " + e.line);
  return lines;
}

// Tables read ahead on other threads come out as a load alone makes them:
// the same rows, the same lines logged in the same order, and nothing of it
// before the load. A reading made with other pass phrases is not taken.
TEST(MasterReadAhead, LoadsAndLogsAsALoadAlone) {
  const struct {
    const char* name;
    bool ahead;
    const char* phrase_after;  // the key phrase set between the reading and the load
  } kCases[] = {
      {"a load alone", false, nullptr},
      {"read ahead", true, nullptr},
      {"a load alone with another phrase", false, "another-phrase"},
      {"read ahead with the phrase changed after", true, "another-phrase"},
  };
  std::vector<std::string> alone_lines[2];
  int alone_loaded[2] = {};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w->settings().Set("master.key_phrase", "test-phrase");
    w->settings().Set("master.iv_phrase", "iv-phrase");
    WriteFaultyTables(w);
    auto& tables = w->State<game::MasterTables>();
    if (c.ahead) {
      game::MasterAccess(*w).ReadBuiltInTablesAhead();
      EXPECT_EQ(tables.LoadedCount(), 0);
    }
    if (c.phrase_after != nullptr) w->settings().Set("master.key_phrase", c.phrase_after);
    w.log.Clear();
    const auto order = game::MasterAccess(*w).LoadBuiltInTables();
    const int set = c.phrase_after != nullptr ? 1 : 0;
    if (!c.ahead) {
      alone_lines[set] = LoggedLines(w);
      alone_loaded[set] = tables.LoadedCount();
    }
    EXPECT_EQ(LoggedLines(w), alone_lines[set]);
    EXPECT_EQ(tables.LoadedCount(), alone_loaded[set]);
    if (set == 1) continue;
    EXPECT_EQ(order, (std::vector<std::string>{"list", "MstSound", "MstReward", "MstWorld", "MstNothing",
                                               "MstQuest", "../up", "MstArea", "MstItem"}));
    EXPECT_EQ(tables.LoadedCount(), 2);
    EXPECT_EQ(tables.Get<game::MstItem>(1)->name, "Jewel");
    EXPECT_EQ(tables.Get<game::MstArea>(1001)->name, "Meadow");
    EXPECT_EQ(tables.Instance<game::MstArea>().DataList().size(), 1u);
  }
  EXPECT_GE(alone_lines[0].size(), 7u);
  EXPECT_NE(alone_lines[0], alone_lines[1]);
}

}  // namespace
