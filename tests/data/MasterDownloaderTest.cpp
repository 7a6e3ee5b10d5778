#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"
#include "engine/core/Json.h"
#include "game/data/LocalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterDownloader.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "tests/net/NetTestSupport.h"

using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;

namespace {

// The shipped rows of a table with the name of its first row changed.
std::string RenamedFirstRow(const std::string& table, const std::string& name) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
  nlohmann::json rows = nlohmann::json::parse(in);
  rows[0]["name"] = name;
  return rows.dump();
}

class MasterDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MasterAccess(*world).LoadBuiltInTables();
    server = net_test::StartServer(*world);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*world, *server);
    downloader = world->CreateObject("Downloader")->AddComponent<game::MasterDownloader>();
  }
  void List(const std::string& plain) { server->ReplaceTable("list", plain); }
  // Runs the list routine; whether the error callback ran.
  bool DownloadList() {
    bool failed = false;
    downloader->DLMasterList([&] { failed = true; });
    EXPECT_TRUE(net_test::RunUntilNet(*world, [&] { return failed || downloader->IsDownloadList(); }));
    return failed;
  }
  void DownloadTables() {
    downloader->DLMaster();
    EXPECT_TRUE(net_test::RunUntilNet(*world, [&] { return downloader->IsDownloadComplete(); }));
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& r : server->Requests()) paths.push_back(r.method + " " + r.path);
    return paths;
  }
  const game::MstItem* Item(int id) { return world->State<game::MasterTables>().Get<game::MstItem>(id); }
  const game::MstArea* Area(int id) { return world->State<game::MasterTables>().Get<game::MstArea>(id); }
  bool Cached(const std::string& name) {
    return std::filesystem::exists(game::LocalData(*world).PathOf(name));
  }

  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
  game::MasterDownloader* downloader = nullptr;
};

TEST_F(MasterDownloaderTest, ListedTablesAreFetchedInOrderReloadedAndCached) {
  List(R"([{"mstName":"MstItem","version":3},{"mstName":"MstArea","version":4}])");
  server->ReplaceTable("MstItem", RenamedFirstRow("MstItem", "Fresh jewel"));
  server->ReplaceTable("MstArea", RenamedFirstRow("MstArea", "Fresh area"));
  const int first_area = nlohmann::json::parse(RenamedFirstRow("MstArea", "x"))[0]["mst_id"].get<int>();
  ASSERT_FALSE(DownloadList());
  ASSERT_EQ(downloader->NeedList().size(), 2u);
  DownloadTables();
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET resource/master/list.json", "GET resource/master/MstItem.json",
                                      "GET resource/master/MstArea.json"}));
  for (const auto& r : server->Requests())
    EXPECT_EQ(r.download_headers,
              (std::vector<std::string>{"Content-Type: application/json", "Accepted: application/json",
                                        "Cache-Control: no-cache", "X-Rorazidev: 1.0.5"}));
  ASSERT_NE(Item(1001), nullptr);
  EXPECT_EQ(Item(1001)->name, "Fresh jewel");
  ASSERT_NE(Area(first_area), nullptr);
  EXPECT_EQ(Area(first_area)->name, "Fresh area");
  game::LocalData local(*world);
  const auto item = local.Load("MstItem");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->version, 3);
  EXPECT_EQ(server->Decrypt(item->json).value_or(""), RenamedFirstRow("MstItem", "Fresh jewel"));
  ASSERT_TRUE(local.Load("MstArea"));
  EXPECT_EQ(local.Load("MstArea")->version, 4);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(MasterDownloaderTest, EmptyListCompletesAFrameLaterWithoutARequest) {
  List("[]");
  ASSERT_FALSE(DownloadList());
  EXPECT_FALSE(downloader->IsNeedDownload());
  downloader->DLMaster();
  EXPECT_FALSE(downloader->IsDownloadComplete());
  world->RunFrames(1);
  EXPECT_TRUE(downloader->IsDownloadComplete());
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(MasterDownloaderTest, UnknownNameIsCachedAndUnsafeNameNeitherFetchedNorWritten) {
  List(
      R"([{"mstName":"MstFoo","version":1},{"mstName":"../x","version":1},{"mstName":"MstItem","version":1}])");
  server->ReplaceTable("MstFoo", "[]");
  server->ReplaceTable("MstItem", RenamedFirstRow("MstItem", "Fresh jewel"));
  ASSERT_FALSE(DownloadList());
  DownloadTables();
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET resource/master/list.json", "GET resource/master/MstFoo.json",
                                      "GET resource/master/MstItem.json"}));
  EXPECT_TRUE(Cached("MstFoo"));
  EXPECT_FALSE(std::filesystem::exists(world->files().CacheDir().parent_path() / "x.json"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "\"../x\""));
  EXPECT_EQ(Item(1001)->name, "Fresh jewel");
}

TEST_F(MasterDownloaderTest, FailedSecondTableStaysUncachedWhileTheFirstReloads) {
  struct Case {
    const char* what;
    std::function<void(tools::GameServer&)> script;
  };
  const Case cases[] = {
      {"answers 500", [](auto& s) { s.ScriptFault("resource/master/MstArea.json", Fault::WithStatus(500)); }},
      {"does not decipher",
       [](auto& s) { s.ScriptFault("resource/master/MstArea.json", Fault::Of(FaultKind::Undecipherable)); }},
      {"holds a bad row",
       [](auto& s) {
         auto rows = nlohmann::json::parse(RenamedFirstRow("MstArea", "Fresh area"));
         rows[1]["name"] = 5;
         s.ReplaceTable("MstArea", rows.dump());
       }},
      {"stalls past the time-out",
       [](auto& s) {
         s.ScriptFault("resource/master/MstArea.json", Fault::Delayed(net_test::kPastTimeOut));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::GameWorld w;
    game::MasterAccess(*w).LoadBuiltInTables();
    auto s = net_test::StartServer(*w);
    ASSERT_NE(s, nullptr);
    net_test::UseServer(*w, *s);
    net_test::UseShortTimeouts(*w);  // a stall past the time-out is one of the cases
    s->ReplaceTable("list", R"([{"mstName":"MstItem","version":1},{"mstName":"MstArea","version":1}])");
    s->ReplaceTable("MstItem", RenamedFirstRow("MstItem", "Fresh jewel"));
    c.script(*s);
    auto& tables = w->State<game::MasterTables>();
    const std::string area_before = tables.Instance<game::MstArea>().DataList().front().name;
    auto* d = w->CreateObject("Downloader")->AddComponent<game::MasterDownloader>();
    d->DLMasterList();
    ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return d->IsDownloadList(); }));
    d->DLMaster();
    ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return d->IsDownloadComplete(); }));
    EXPECT_EQ(tables.Get<game::MstItem>(1001)->name, "Fresh jewel");
    EXPECT_EQ(tables.Instance<game::MstArea>().DataList().front().name, area_before)
        << "the table stays whole";
    EXPECT_TRUE(std::filesystem::exists(game::LocalData(*w).PathOf("MstItem")));
    EXPECT_FALSE(std::filesystem::exists(game::LocalData(*w).PathOf("MstArea")));
    EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "MstArea"));
  }
}

TEST_F(MasterDownloaderTest, ListThatCannotBeHadCallsTheErrorCallback) {
  const Fault faults[] = {Fault::WithStatus(404), Fault::WithStatus(204),
                          Fault::Of(FaultKind::Undecipherable), Fault::Delayed(net_test::kPastTimeOut),
                          Fault::WithBody("")};
  net_test::UseShortTimeouts(*world);  // a stall past the time-out is one of the faults
  for (const Fault& f : faults) {
    SCOPED_TRACE(static_cast<int>(f.kind) * 1000 + f.status);
    server->ScriptFault("resource/master/list.json", f);
    auto* d = world->CreateObject("Downloader")->AddComponent<game::MasterDownloader>();
    bool failed = false;
    d->DLMasterList([&] { failed = true; });
    ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return failed; }));
    EXPECT_FALSE(d->IsDownloadList());
    d->ForceDownloadOK();
    EXPECT_TRUE(d->IsDownloadList());
    EXPECT_TRUE(d->NeedList().empty());
  }
  // A list with one row that does not read fails whole.
  List(R"([{"mstName":"MstItem","version":1},{"mstName":5,"version":1}])");
  EXPECT_TRUE(DownloadList());
  EXPECT_TRUE(downloader->NeedList().empty());
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "row 1"));
}

TEST(LocalData, CacheFileReadsBackAndIsVersionFirstWithoutSpaces) {
  testing_support::GameWorld world;
  game::LocalData local(*world);
  const game::LocalDataStructure record{7, "a+b/c=="};
  ASSERT_TRUE(local.Save(record, "MstItem"));
  EXPECT_EQ(local.Load("MstItem"), record);
  EXPECT_FALSE(local.Load("MstArea")) << "no file, no record";
  const std::string bytes = world->files().ReadAll(local.PathOf("MstItem")).value_or("");
  const auto stream = engine::codec::Base64Decode(bytes);
  ASSERT_TRUE(stream);
  EXPECT_EQ(engine::codec::ZlibDecompress(*stream).value_or(""), R"({"version":7,"json":"a+b/c=="})");
  EXPECT_FALSE(local.Save(record, "../escape"));
}

// The master cache's first use in a World removes what writes interrupted in
// an earlier run left; the tables and the bundle cache below stay.
TEST(LocalData, FirstUseRemovesTheTemporariesOfInterruptedWrites) {
  testing_support::GameWorld world;
  const auto dir = world->files().CacheDir();
  for (const char* name :
       {".MstItem.json.tmp-12-1", ".list.json.tmp-3-40", "MstItem.json", "bundles/.1.zip.tmp-1-1"})
    ASSERT_TRUE(world->files().WriteAtomic(dir / name, "half").ok) << name;
  game::LocalData local(*world);
  EXPECT_FALSE(std::filesystem::exists(dir / ".MstItem.json.tmp-12-1"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".list.json.tmp-3-40"));
  EXPECT_TRUE(std::filesystem::exists(dir / "MstItem.json"));
  EXPECT_TRUE(std::filesystem::exists(dir / "bundles/.1.zip.tmp-1-1"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "removed 2 temporary files"));
}

}  // namespace
