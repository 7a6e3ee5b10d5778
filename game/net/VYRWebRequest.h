#pragma once
#include <functional>

#include "engine/net/HttpClient.h"

namespace game {

// The shared request runner of the game-server requests and the master
// downloads: sends a request through the World's HttpClient, whose poll
// checks every transfer once per frame, and calls onFinish once when it has
// ended, on the main thread. The transfer lives as long as the returned
// handle; dropping the handle cancels it and onFinish never runs.
struct VYRWebRequest {
  using RequestResponse = std::function<void(const engine::HttpResponse&)>;
  [[nodiscard]] static engine::HttpHandle Request(engine::World& world, const engine::HttpRequest& request,
                                                  RequestResponse onFinish);
};

}  // namespace game
