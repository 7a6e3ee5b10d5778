#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/WorldService.h"
#include "game/frame/sound/SoundPlayer.h"

namespace game {

// The sound manager: every music, voice and effect sound plays through it,
// by master sound id (MstSound) on one of ten channels. Plays and channel
// commands are queued and carried out together by the manager's Update, in
// the order they were asked for; a command asked for after that Update has
// run in a frame takes effect on the next frame. Channel 0 is scaled by the
// music master volume, channels 1 to 9 by the effects master. Persistent;
// the World's service while it lives; its channels are the audio sources of
// "AppBase/sound/ch0" to "ch9". A clip is the built-in "Sounds/" + the
// row's filename, else the one of that name in its "sound/" bundle, opened
// through the AssetBundleLoader.
class Snd : public engine::WorldService<Snd> {
 public:
  enum class CH : int {
    BGM = 0,
    ENVIRONMENTAL = 1,
    SE_ONESHOT = 2,
    CURSORHOLD_SWORD = 3,
    CURSORHOLD_ARROW = 4,
    CURSORHOLD_SHIELD = 5,
    BATTLE_DAMAGE = 6,
    EXP = 7,
    JEWEL = 8,
    SERIF = 9,
    MAX = 10  // the channel count, not a channel
  };
  static constexpr int kChannelCount = static_cast<int>(CH::MAX);
  // The bundles of clips not built in: file path "sound/", file name the clip's.
  static constexpr std::string_view kBundlePath = "sound/";

  // One queued command.
  struct SndObj {
    enum class EVENT : int { PLAY = 0, PAUSE = 1, STOP = 2, CHANGE_VOL = 3, FADE = 4 };
    EVENT ev = EVENT::PLAY;
    int id = -1;  // sound id of a PLAY; -1 for every channel command
    CH ch = CH::BGM;
    bool loop = false;     // PLAY
    float vol = 0;         // PLAY: volume; CHANGE_VOL: new volume; FADE: target
    float add = 0;         // FADE: step per frame
    bool is_stop = false;  // FADE: stop the channel when a falling fade arrives
  };

  // Plays sound id on ch (loop off and volume 1 by default). Dropped when no
  // manager exists, while the id's clip is loading, when the sound table has
  // no row for it, when ch is not 0..9, when its clip is found nowhere, or
  // when a command for the same id is already queued this frame.
  static void Play(engine::World& world, int id, CH ch, bool loop = false, float volume = 1);
  // Channel commands; a channel outside 0..9 is ignored.
  static void Stop(engine::World& world, CH ch);
  static void Stop(engine::World& world);  // all ten, 0 to 9
  // There is no resume: a paused channel sounds again only through a new play.
  static void Pause(engine::World& world, CH ch);
  static void Pause(engine::World& world);
  // vol is clamped to 0..1.
  static void SetVolume(engine::World& world, CH ch, float vol);
  // A fade by add per frame toward 0 (add < 0) or 1 (add >= 0), or toward dest.
  static void Fade(engine::World& world, CH ch, float add, bool is_stop);
  static void Fade(engine::World& world, CH ch, float add, float dest, bool is_stop);
  // Master volumes, at once (not queued): vol is clamped to 0..1 and the
  // master becomes the sound-volume curve at vol.
  static void SetMasterVolumeBGM(engine::World& world, float vol);
  static void SetMasterVolumeSE(engine::World& world, float vol);
  static void SetMasterVolume(engine::World& world, float vol);

  void Awake() override;
  void Update() override;

  float MasterVolumeBGM() const { return master_volume_bgm_; }
  float MasterVolumeSE() const { return master_volume_se_; }
  const SoundPlayer& Player(CH ch) const { return players_[static_cast<std::size_t>(ch)]; }
  const std::vector<SndObj>& Queue() const { return snd_que_; }
  bool IsLoading(int id) const;
  bool HasClip(int id) const { return clips_.count(id) != 0; }

 private:
  static bool ValidChannel(CH ch);
  void Request(int id, CH ch, bool loop, float volume);
  engine::Routine LoadAndPlay(int id, CH ch, bool loop, float volume);
  void Enqueue(int id, CH ch, bool loop, float volume);
  void EnqueueChannel(SndObj::EVENT ev, CH ch, float vol = 0, float add = 0, bool is_stop = false);
  void Execute(const SndObj& cmd);
  float Curved(float vol) const;

  float master_volume_bgm_ = 1;
  float master_volume_se_ = 1;
  std::array<SoundPlayer, kChannelCount> players_;
  std::unordered_map<int, engine::AudioClipRef> clips_;  // never released
  std::vector<SndObj> snd_que_;
  std::vector<int> load_que_;  // ids whose clip is loading, or was found nowhere
};

}  // namespace game
