#pragma once

namespace engine {

// Drops the entries of a cache of shared assets that only the cache holds;
// returns how many went.
template <class Map>
int EraseUnheld(Map& cache) {
  int n = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace engine
