#include "game/net/VYRWebRequest.h"

namespace game {

engine::HttpHandle VYRWebRequest::Request(engine::World& world, const engine::HttpRequest& request,
                                          RequestResponse onFinish) {
  return engine::HttpClient::Of(world).Send(request, std::move(onFinish));
}

}  // namespace game
