#include "game/net/ApiCommunicationRead.h"
#include "game/net/ApiRequests.h"

namespace game::Api {

// The asset request kind of ApiRequests.h, compiled here once.
template class Communication<Response::Asset::Info>;

}  // namespace game::Api
