#include "game/net/ApiRequests.h"

#include "game/net/ApiCommunicationRead.h"

namespace game::Api {

// The account request kinds of ApiRequests.h, compiled here once; the others
// are in ApiRequestsUserAndPresent.cpp, ApiRequestsShop.cpp and
// ApiRequestsAsset.cpp.
template class Communication<Response::Standard::Check>;
template class Communication<Response::Standard::Myaccount>;
template class Communication<Response::Standard::HandoverAccount>;

}  // namespace game::Api
