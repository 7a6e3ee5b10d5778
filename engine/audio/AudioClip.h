#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Log;
class Resources;
class World;

// A sound clip as the mixer sees it: its format and its length. Headless runs
// keep no samples; the length alone decides how long a voice of it sounds.
struct AudioClip {
  std::string name;          // the resource path it was loaded from
  double length = 0;         // seconds
  int frequency = 0;         // sample frames per second
  int channels = 0;          // 1 mono, 2 stereo
  int bits_per_sample = 0;   // 0 for a clip description
  std::int64_t samples = 0;  // sample frames
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The format and length of a RIFF WAVE file, from its "fmt " and "data"
// chunks (chunks of odd length are followed by a pad byte). nullopt with the
// reason when the bytes are not a readable wave file.
std::optional<AudioClip> ParseWaveHeader(std::string_view bytes, std::string& error);

// A clip description, a stand-in for a long sound file:
// {"length": seconds, "frequency": 44100, "channels": 2}. The length is
// required and must be finite and not negative.
std::optional<AudioClip> ParseClipDescription(std::string_view text, std::string& error);

// The World's clip cache (world.State<AudioClips>()). A clip is found by its
// resource path without extension ("Sounds/bgm_title"): a ".wav" file first,
// then a clip description (".json"). Loaded clips stay cached until released.
class AudioClips {
 public:
  explicit AudioClips(World& world);
  AudioClips(Resources& resources, Log& log) : resources_(resources), log_(log) {}

  // The clip at path, loaded now and cached. Null when no such resource
  // exists (not logged: callers look in several places) or when the file is
  // broken (logged as an error with the path).
  AudioClipRef Load(std::string_view path);
  bool IsCached(std::string_view path) const { return cache_.count(std::string(path)) != 0; }
  // Drops cached clips that nobody else holds; returns how many.
  int ReleaseUnused();

 private:
  Resources& resources_;
  Log& log_;
  std::unordered_map<std::string, AudioClipRef> cache_;
};

}  // namespace engine
