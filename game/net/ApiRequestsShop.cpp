#include "game/net/ApiCommunicationRead.h"
#include "game/net/ApiRequests.h"

namespace game::Api {

// The shop request kind of ApiRequests.h, compiled here once.
template class Communication<Response::Payment::ShopPurchase>;

}  // namespace game::Api
