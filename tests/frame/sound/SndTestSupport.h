#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"

namespace snd_test {

// The sound object of the initial scene under "AppBase", a sound table, a few
// clip descriptions and the designer's volume curve.
struct SoundRig {
  SoundRig();
  void Write(const std::string& rel, const std::string& text);
  engine::AudioSource* Source(game::Snd::CH ch) { return snd->Player(ch).source(); }

  testing_support::TestWorld world;
  game::Snd* snd = nullptr;
};

// The sound table of the rig: music, two effects, a clip only in a bundle
// and one found nowhere. Compiled apart from the rig, with the master tables.
void WriteSoundTable(engine::World& world);

class SndTest : public ::testing::Test, protected SoundRig {};

// The curve above at 0.5: a Hermite segment from (0, 0) to (1, 1) with slopes 0.5 and 1.5.
constexpr float kCurvedHalf = 0.375f;

}  // namespace snd_test
