#include "game/data/GlobalData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

int GlobalData::GetCoin() const {
  const std::int64_t sum = static_cast<std::int64_t>(Coin) + FreeCoin;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
