#include "game/net/ApiCommunicationRead.h"
#include "game/net/ApiRequests.h"

namespace game::Api {

// The user and present request kinds of ApiRequests.h, compiled here once.
template class Communication<Response::User::Info>;
template class Communication<Response::User::Ads>;
template class Communication<Response::Present::PresentList>;
template class Communication<Response::Present::PresentReceive>;

}  // namespace game::Api
