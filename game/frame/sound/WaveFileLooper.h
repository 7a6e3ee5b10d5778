#pragma once

namespace game {

// Holds nothing; the wave-file tools live in game::WaveFile.
class WaveFileLooper {
 public:
  WaveFileLooper() = default;
};

}  // namespace game
