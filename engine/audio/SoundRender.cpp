#include "engine/audio/SoundRender.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                            << 8);
}

std::uint32_t NameHash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// The tone of a clip description at t seconds into it.
float Tone(const AudioClip& clip, double t) {
  const std::uint32_t h = NameHash(clip.name);
  if (clip.length > SoundRender::kPhraseSeconds) {
    // Eight notes of a quarter second from a pentatonic scale, chosen by the name.
    static constexpr double kScale[5] = {1.0, 1.125, 1.25, 1.5, 1.6667};
    const double base = 220.0 * (1.0 + static_cast<double>(h % 5) / 8.0);
    const double phrase = std::fmod(t, SoundRender::kPhraseSeconds);
    const int note = static_cast<int>(phrase / 0.25);
    const double in_note = phrase - note * 0.25;
    const double f = base * kScale[(h >> (note * 3)) % 5];
    const double envelope = std::min(1.0, in_note / 0.01) * std::exp(-in_note * 6.0);
    return static_cast<float>(std::sin(kTwoPi * f * t) * envelope);
  }
  const double f = 440.0 + static_cast<double>(h % 600);
  const double length = clip.length > 0 ? clip.length : 0.1;
  const double fall = 1.0 - 0.5 * (t / length);
  const double envelope = std::max(0.0, 1.0 - t / length);
  return static_cast<float>(std::sin(kTwoPi * f * fall * t) * envelope);
}

}  // namespace

SoundRender::SoundRender(World& world, int rate) : world_(world), rate_(rate > 0 ? rate : 48000) {}

const SoundRender::Samples* SoundRender::SamplesOf(const AudioClip& clip) {
  if (auto it = samples_.find(clip.name); it != samples_.end()) return it->second.get();
  std::unique_ptr<Samples> out;
  if (clip.bits_per_sample > 0) {
    const bool named_wav = clip.name.size() > 4 && clip.name.compare(clip.name.size() - 4, 4, ".wav") == 0;
    std::string error;
    const std::optional<std::string> bytes =
        world_.resources().LoadText(named_wav ? clip.name : clip.name + ".wav", &error);
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t data_at = 0, data_size = 0;
    if (bytes && bytes->size() >= 12) {
      std::size_t at = 12;
      while (at + 8 <= bytes->size()) {
        const std::string id = bytes->substr(at, 4);
        const std::size_t size = U32(*bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes->size() - body) break;
        if (id == "fmt " && size >= 16) {
          format = U16(*bytes, body);
          channels = U16(*bytes, body + 2);
          rate = U32(*bytes, body + 4);
          bits = U16(*bytes, body + 14);
        } else if (id == "data") {
          data_at = body;
          data_size = size;
        }
        at = body + size + (size & 1u);
      }
    }
    if (format == 1 && (bits == 8 || bits == 16) && channels >= 1 && rate > 0 && data_at > 0) {
      out = std::make_unique<Samples>();
      out->channels = channels;
      out->rate = static_cast<int>(rate);
      const std::size_t width = bits / 8;
      const std::size_t count = data_size / width;
      out->data.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = data_at + i * width;
        out->data[i] = bits == 8
                           ? (static_cast<float>(static_cast<unsigned char>((*bytes)[p])) - 128.0f) / 128.0f
                           : static_cast<float>(static_cast<std::int16_t>(U16(*bytes, p))) / 32768.0f;
      }
      out->frames = static_cast<std::int64_t>(count / channels);
    } else {
      world_.log().Warning("sound: clip " + clip.name + " has no samples this output plays (" +
                           (bytes ? "not 8- or 16-bit PCM" : error) + "); it stays silent");
    }
  }
  return samples_.emplace(clip.name, std::move(out)).first->second.get();
}

void SoundRender::AddVoice(const AudioClip& clip, double end_position, double span, bool looping,
                           float volume, float* out, int frames) {
  if (!(volume > 0) || !(clip.length > 0) || !(span > 0) || !(end_position > 0)) return;
  const Samples* samples = SamplesOf(clip);
  const double step = span / frames;
  const double start = end_position - span;
  for (int i = 0; i < frames; ++i) {
    double t = start + i * step;
    if (looping) {
      t = std::fmod(t, clip.length);
      if (t < 0) t += clip.length;
    } else if (t < 0 || t >= clip.length) {
      continue;
    }
    float left = 0, right = 0;
    if (samples) {
      const double at = t * samples->rate;
      const std::int64_t k = static_cast<std::int64_t>(at);
      if (k < 0 || k >= samples->frames) continue;
      const float frac = static_cast<float>(at - static_cast<double>(k));
      const std::int64_t k1 = k + 1 < samples->frames ? k + 1 : k;
      auto sample = [&](std::int64_t frame, int ch) {
        return samples
            ->data[static_cast<std::size_t>(frame * samples->channels + (ch < samples->channels ? ch : 0))];
      };
      left = sample(k, 0) + (sample(k1, 0) - sample(k, 0)) * frac;
      right = sample(k, 1) + (sample(k1, 1) - sample(k, 1)) * frac;
    } else {
      left = right = Tone(clip, t) * kToneLevel;
    }
    out[2 * i] += left * volume;
    out[2 * i + 1] += right * volume;
  }
}

void SoundRender::Mix(float* out, int frames) {
  if (frames <= 0 || !world_.HasState<AudioMixer>()) return;
  const Time& time = world_.time();
  for (const Ref<AudioSource>& ref : world_.State<AudioMixer>().Sources()) {
    const AudioSource* source = ref.Get();
    if (source == nullptr) continue;
    const float volume = source->Volume();
    const double span = source->scaled_time ? time.delta : time.unscaled_delta;
    if (source->MainVoiceActive() && !source->IsPaused() && source->Clip())
      AddVoice(*source->Clip(), source->Time(), span, source->loop, volume, out, frames);
    for (const AudioSource::Voice& v : source->OneShots())
      if (!v.paused && v.clip && v.start_frame != time.frame_count)
        AddVoice(*v.clip, v.position, span, false, volume * v.volume_scale, out, frames);
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = out[i] > 1 ? 1.0f : (out[i] < -1 ? -1.0f : out[i]);
}

}  // namespace engine
