#pragma once

namespace engine {
class World;
}

namespace testing_support {

// Makes a new account on the game server the World talks to and keeps its
// user id and pass in the save, as a player who has signed up. False when
// the request failed or got no answer within the network time-out.
bool SignUpOnServer(engine::World& world);

}  // namespace testing_support
