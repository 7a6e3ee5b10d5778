#include "tests/net/ApiTestSupport.h"

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterAccess.h"
#include "game/net/ConnectionView.h"

namespace api_test {

void ApiTest::SetUp() {
  game::MasterAccess(*world).LoadBuiltInTables();
  auto host = world->resources().LoadTemplate("System/Dialogs");
  ASSERT_TRUE(host);
  world->Instantiate(*host);
  std::ifstream scene(std::string(TEST_CONTENT_DIR) + "/scenes/Scene_Initialize.json");
  const nlohmann::json tree = nlohmann::json::parse(scene);
  for (const auto& o : tree["objects"][0]["children"])
    if (o.value("name", "") == "ConnectionView") world->Instantiate(o, "Scene_Initialize");
  ASSERT_NE(game::ConnectionView::Instance(*world), nullptr) << "the initial scene holds the strip";
  server = net_test::StartServer(*world);
  ASSERT_NE(server, nullptr);
  net_test::UseServer(*world, *server);
}

bool ApiTest::Send(Api::CommunicationBase& request) {
  request.Request();
  return net_test::RunUntilNet(
      *world, [&] { return !request.IsApiWait(); }, net_test::kApiTimeout + 2);
}

int ApiTest::RetriesGranted(Api::CommunicationBase& request) {
  int granted = 0;
  while (request.IsRetry() && granted < 10) ++granted;
  return granted;
}

}  // namespace api_test
