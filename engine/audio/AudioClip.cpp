#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/World.h"
#include "engine/resource/AssetCache.h"
#include "engine/resource/Resources.h"

namespace engine {

namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                            << 8);
}

}  // namespace

std::optional<AudioClip> ParseWaveHeader(std::string_view bytes, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return error = "not a RIFF WAVE file", std::nullopt;
  // The RIFF size may claim less or more than the file holds; the chunks are
  // read up to whichever ends first.
  const std::size_t end = std::min<std::size_t>(bytes.size(), 8 + static_cast<std::size_t>(U32(bytes, 4)));
  bool have_format = false, have_data = false;
  std::uint16_t channels = 0, block_align = 0, bits = 0;
  std::uint32_t rate = 0, data_size = 0;
  std::size_t at = 12;
  while (at + 8 <= end) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > end - body)
      return error = "chunk '" + std::string(id) + "' at byte " + std::to_string(at) +
                     " runs past the end of the file",
             std::nullopt;
    if (id == "fmt ") {
      if (size < 16) return error = "format chunk too short", std::nullopt;
      channels = U16(bytes, body + 2);
      rate = U32(bytes, body + 4);
      block_align = U16(bytes, body + 12);
      bits = U16(bytes, body + 14);
      have_format = true;
    } else if (id == "data") {
      data_size = size;
      have_data = true;
    }
    at = body + size + (size & 1u);
  }
  if (!have_format) return error = "no format chunk", std::nullopt;
  if (!have_data) return error = "no data chunk", std::nullopt;
  if (rate == 0 || block_align == 0 || channels == 0)
    return error = "format chunk with a zero rate, channel count or block size", std::nullopt;
  AudioClip clip;
  clip.frequency = static_cast<int>(rate);
  clip.channels = channels;
  clip.bits_per_sample = bits;
  clip.samples = data_size / block_align;
  clip.length = static_cast<double>(clip.samples) / static_cast<double>(rate);
  return clip;
}

std::optional<AudioClip> ParseClipDescription(std::string_view text, std::string& error) {
  std::string reason;
  const std::optional<nlohmann::json> parsed = ParseOutsideJson(text, &reason);
  if (!parsed) return error = reason, std::nullopt;
  const nlohmann::json& j = *parsed;
  if (!j.is_object()) return error = "not a JSON object", std::nullopt;
  auto len = j.find("length");
  if (len == j.end() || !len->is_number()) return error = "'length' (seconds) missing", std::nullopt;
  AudioClip clip;
  clip.length = len->get<double>();
  if (!std::isfinite(clip.length) || clip.length < 0)
    return error = "'length' must be a finite, non-negative number", std::nullopt;
  clip.frequency = 44100;
  clip.channels = 2;
  if (auto f = j.find("frequency"); f != j.end()) {
    if (!f->is_number_integer() || f->get<long long>() <= 0 || f->get<long long>() > 1000000)
      return error = "'frequency' must be a positive integer", std::nullopt;
    clip.frequency = f->get<int>();
  }
  if (auto c = j.find("channels"); c != j.end()) {
    if (!c->is_number_integer() || c->get<long long>() <= 0 || c->get<long long>() > 64)
      return error = "'channels' must be a positive integer", std::nullopt;
    clip.channels = c->get<int>();
  }
  clip.samples = static_cast<std::int64_t>(std::llround(clip.length * clip.frequency));
  return clip;
}

AudioClips::AudioClips(World& world) : AudioClips(world.resources(), world.log()) {
  world.AddAssetReleaser([this] { return ReleaseUnused(); });
}

AudioClipRef AudioClips::Load(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::optional<std::filesystem::path> file;
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".wav") == 0)
    file = resources_.Locate(key);
  else if (!(file = resources_.Locate(key + ".wav")))
    file = resources_.Locate(key);  // the exact name or a ".json" description
  if (!file) return nullptr;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    log_.Error("audio clip " + key + ": file cannot be read");
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const std::string* bytes = &text;
  std::string error;
  std::optional<AudioClip> clip = bytes->compare(0, 4, "RIFF") == 0 ? ParseWaveHeader(*bytes, error)
                                                                    : ParseClipDescription(*bytes, error);
  if (!clip) {
    log_.Error("audio clip " + key + ": " + error);
    return nullptr;
  }
  clip->name = key;
  auto ref = std::make_shared<const AudioClip>(std::move(*clip));
  cache_.emplace(key, ref);
  return ref;
}

int AudioClips::ReleaseUnused() { return EraseUnheld(cache_); }

}  // namespace engine
