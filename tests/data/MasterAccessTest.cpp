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

}  // namespace
