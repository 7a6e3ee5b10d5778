#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/data/GlobalData.h"
#include "game/net/ApiCommunication.h"
#include "tests/net/NetTestSupport.h"

namespace api_test {

namespace Api = game::Api;

// A World with the built-in tables, the dialog host and the connection strip
// of the initial scene, talking to the loopback server.
class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Sends and polls as a caller does; false when the answer did not come in time.
  bool Send(Api::CommunicationBase& request);
  int RetriesGranted(Api::CommunicationBase& request);
  game::UserData& User() { return world->State<game::GlobalData>().SaveData.userData; }

  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
};

}  // namespace api_test
