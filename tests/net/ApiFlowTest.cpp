#include <gtest/gtest.h>

#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterDownloader.h"
#include "game/net/ApiRequests.h"
#include "tests/net/NetTestSupport.h"

using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;
namespace Api = game::Api;

namespace {

// The title's exchange as one run: server check, account creation, stones,
// and a two-table download, each step polled frame by frame as a scene does,
// with one fault scripted on every path at once.
TEST(ApiFlow, TitleExchangeEndsUnderEveryFaultWithoutLeakingASecret) {
  const std::optional<Fault> faults[] = {std::nullopt,
                                         Fault::WithStatus(500),
                                         Fault::Delayed(net_test::kPastTimeOut),
                                         Fault::Of(FaultKind::DropBeforeAnswer),
                                         Fault::Of(FaultKind::DropAfterStatusLine),
                                         Fault::Of(FaultKind::NotJson),
                                         Fault::WithCode(0),
                                         Fault::WithCode(2200),
                                         Fault::WithCode(2201),
                                         Fault::Of(FaultKind::Undecipherable)};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault ? static_cast<int>(fault->kind) * 10000 + fault->status + fault->code : -1);
    testing_support::GameWorld world;
    game::MasterAccess(*world).LoadBuiltInTables();
    std::vector<std::string> server_lines;  // outlives the server, whose threads write it
    auto server = net_test::StartServer(*world);
    ASSERT_NE(server, nullptr);
    server->SetLogSink([&](const std::string& line) { server_lines.push_back(line); });
    net_test::UseServer(*world, *server);
    net_test::UseShortTimeouts(*world);  // a stall past the time-out is one of the faults
    server->ReplaceTable("list", R"([{"mstName":"MstItem","version":1},{"mstName":"MstArea","version":1}])");
    if (fault)
      for (const char* path : {"standard/check", "standard/myaccount", "user/info",
                               "resource/master/list.json", "resource/master/MstItem.json"})
        server->ScriptFault(path, *fault);

    auto poll = [&](Api::CommunicationBase& r) {
      r.Request();
      return net_test::RunUntilNet(*world, [&] { return !r.IsApiWait(); });
    };
    Api::Request::Standard::Check check(*world);
    ASSERT_TRUE(poll(check));
    Api::Request::Standard::Myaccount account(*world);
    ASSERT_TRUE(poll(account));
    auto& user = world->State<game::GlobalData>().SaveData.userData;
    if (!account.IsApiError()) {
      user.userID = account.result.response.user_id;
      user.uuid = account.result.response.pass;
    }
    Api::Request::User::Info info(*world);
    ASSERT_TRUE(poll(info));
    auto* downloader = world->CreateObject("Downloader")->AddComponent<game::MasterDownloader>();
    bool list_failed = false;
    downloader->DLMasterList([&] { list_failed = true; });
    ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return list_failed || downloader->IsDownloadList(); }));
    if (list_failed) downloader->ForceDownloadOK();
    downloader->DLMaster();
    ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return downloader->IsDownloadComplete(); }));

    if (!fault) {
      EXPECT_EQ(info.result.code, 100);
      EXPECT_EQ(downloader->NeedList().size(), 2u);
    }
    // The identity text is a secret once it holds a pass.
    std::vector<std::string> secrets;
    if (user.uuid && !user.uuid->empty()) {
      secrets.push_back(Api::CommunicationBase::IdentityText(*world));
      secrets.push_back(game::MasterAccess(*world).EncryptMaster(secrets.back()));
    }
    const nlohmann::json state = server->StateCopy();
    for (const auto& [id, a] : state["accounts"].items()) {
      secrets.push_back(a["pass"].get<std::string>());
      secrets.push_back(a["handover_pass"].get<std::string>());
    }
    EXPECT_TRUE(net_test::LogHoldsNone(world.log, secrets));
    server->Stop();  // no handler writes the lines any more
    for (const auto& line : server_lines)
      for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << "server log: " << line;
  }
}

}  // namespace
