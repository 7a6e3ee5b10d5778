#pragma once
#include <chrono>
#include <functional>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

namespace net_test {

// Runs frames until pred holds, letting the transfers move between frames;
// false when it did not hold within limit_seconds of real time (a bound for
// a broken run, far above any time-out used here).
inline bool RunUntilNet(engine::World& world, const std::function<bool()>& pred, double limit_seconds = 30) {
  const auto start = std::chrono::steady_clock::now();
  while (!pred()) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit_seconds)
      return false;
    world.RunFrames(1);
    engine::HttpClient::Of(world).Wait(5);
  }
  return true;
}

}  // namespace net_test
