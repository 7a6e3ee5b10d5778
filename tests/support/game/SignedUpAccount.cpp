#include "tests/support/game/SignedUpAccount.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/net/ApiRequests.h"
#include "tests/net/NetTestSupport.h"

namespace testing_support {

bool SignUpOnServer(engine::World& world) {
  game::Api::Request::Standard::Myaccount account(world);
  account.Request();
  if (!net_test::RunUntilNet(world, [&] { return !account.IsApiWait(); }) || account.IsApiError())
    return false;
  auto& user = world.State<game::GlobalData>().SaveData.userData;
  user.userID = account.result.response.user_id;
  user.uuid = account.result.response.pass;
  return true;
}

}  // namespace testing_support
