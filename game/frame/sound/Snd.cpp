#include "game/frame/sound/Snd.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleAsset.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/ParamCurve.h"
#include "game/frame/bundles/AssetBundleLoader.h"

namespace game {

namespace {

float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

}  // namespace

bool Snd::ValidChannel(CH ch) {
  const int n = static_cast<int>(ch);
  return n >= 0 && n < kChannelCount;
}

void Snd::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
  snd_que_.reserve(32);
  for (int i = 0; i < kChannelCount; ++i) {
    players_[static_cast<std::size_t>(i)] = SoundPlayer();
    const std::string path = "AppBase/sound/ch" + std::to_string(i);
    engine::SceneObject* ch = world().Find(path);
    engine::AudioSource* source = ch ? ch->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr)
      world().log().Error("Snd: no audio source at '" + path + "'; channel " + std::to_string(i) +
                          " is silent");
    players_[static_cast<std::size_t>(i)].Init(source);
  }
}

bool Snd::IsLoading(int id) const {
  return std::find(load_que_.begin(), load_que_.end(), id) != load_que_.end();
}

// ---- Requests ------------------------------------------------------------------

void Snd::Play(engine::World& world, int id, CH ch, bool loop, float volume) {
  if (Snd* snd = Instance(world)) snd->Request(id, ch, loop, volume);
}

void Snd::Request(int id, CH ch, bool loop, float volume) {
  if (IsLoading(id)) return;  // the request that started the load plays on arrival
  if (!ValidChannel(ch) || world().State<MasterTables>().Get<MstSound>(id) == nullptr) return;
  if (clips_.count(id) == 0) {
    // Built-in clips load at once, so only a bundle load leaves a routine waiting.
    StartRoutine(LoadAndPlay(id, ch, loop, volume));
    return;
  }
  Enqueue(id, ch, loop, volume);
}

engine::Routine Snd::LoadAndPlay(int id, CH ch, bool loop, float volume) {
  load_que_.push_back(id);
  const MstSound* row = world().State<MasterTables>().Get<MstSound>(id);
  if (row == nullptr) co_return;
  const std::string filename = row->filename;
  if (auto clip = world().State<engine::AudioClips>().Load("Sounds/" + filename)) {
    clips_[id] = std::move(clip);
  } else if (AssetBundleLoader* loader = AssetBundleLoader::Instance(world())) {
    struct Arrival {
      bool done = false;
      engine::AudioClipRef clip;
    };
    auto arrival = std::make_shared<Arrival>();
    engine::Log& log = world().log();
    loader->Load(kBundlePath, filename, [arrival, &log, filename](const engine::Bundle* bundle) {
      if (bundle != nullptr) arrival->clip = engine::LoadBundleClip(*bundle, filename, log);
      arrival->done = true;
    });
    // The loader always answers; a loader destroyed first (the run ending) ends the wait.
    while (!arrival->done && AssetBundleLoader::Instance(world()) != nullptr) co_await engine::NextFrame();
    if (arrival->clip) clips_[id] = std::move(arrival->clip);
  }
  if (clips_.count(id) == 0) {
    // The id stays marked as loading, so every later play of it is dropped
    // before it gets here: this line is written once per id.
    world().log().Warning("Snd: no clip '" + filename + "' for sound " + std::to_string(id) +
                          " in the built-in sounds or a bundle; its plays are dropped");
    co_return;
  }
  std::erase(load_que_, id);
  Enqueue(id, ch, loop, volume);
}

void Snd::Enqueue(int id, CH ch, bool loop, float volume) {
  for (const SndObj& q : snd_que_)
    if (q.id == id) return;
  SndObj cmd;
  cmd.ev = SndObj::EVENT::PLAY;
  cmd.id = id;
  cmd.ch = ch;
  cmd.loop = loop;
  cmd.vol = volume;
  snd_que_.push_back(cmd);
}

void Snd::EnqueueChannel(SndObj::EVENT ev, CH ch, float vol, float add, bool is_stop) {
  if (!ValidChannel(ch)) return;
  SndObj cmd;
  cmd.ev = ev;
  cmd.id = -1;
  cmd.ch = ch;
  cmd.vol = vol;
  cmd.add = add;
  cmd.is_stop = is_stop;
  snd_que_.push_back(cmd);
}

void Snd::Stop(engine::World& world, CH ch) {
  if (Snd* snd = Instance(world)) snd->EnqueueChannel(SndObj::EVENT::STOP, ch);
}

void Snd::Stop(engine::World& world) {
  for (int i = 0; i < kChannelCount; ++i) Stop(world, static_cast<CH>(i));
}

void Snd::Pause(engine::World& world, CH ch) {
  if (Snd* snd = Instance(world)) snd->EnqueueChannel(SndObj::EVENT::PAUSE, ch);
}

void Snd::Pause(engine::World& world) {
  for (int i = 0; i < kChannelCount; ++i) Pause(world, static_cast<CH>(i));
}

void Snd::SetVolume(engine::World& world, CH ch, float vol) {
  if (Snd* snd = Instance(world)) snd->EnqueueChannel(SndObj::EVENT::CHANGE_VOL, ch, Clamp01(vol));
}

void Snd::Fade(engine::World& world, CH ch, float add, bool is_stop) {
  Fade(world, ch, add, add < 0 ? 0.0f : 1.0f, is_stop);
}

void Snd::Fade(engine::World& world, CH ch, float add, float dest, bool is_stop) {
  if (Snd* snd = Instance(world)) snd->EnqueueChannel(SndObj::EVENT::FADE, ch, dest, add, is_stop);
}

// ---- Master volumes ------------------------------------------------------------

float Snd::Curved(float vol) const {
  const float v = std::isnan(vol) ? 0.0f : Clamp01(vol);
  // Without the designer's curve (a bare test world) the setting is used as it is.
  ParamCurve* curves = ParamCurve::Instance(world());
  return curves ? curves->curve_sound_volume.Evaluate(v) : v;
}

void Snd::SetMasterVolumeBGM(engine::World& world, float vol) {
  Snd* snd = Instance(world);
  if (snd == nullptr) return;
  snd->master_volume_bgm_ = snd->Curved(vol);
  snd->players_[0].SetMasterVolume(snd->master_volume_bgm_);
}

void Snd::SetMasterVolumeSE(engine::World& world, float vol) {
  Snd* snd = Instance(world);
  if (snd == nullptr) return;
  snd->master_volume_se_ = snd->Curved(vol);
  for (int i = 1; i < kChannelCount; ++i)
    snd->players_[static_cast<std::size_t>(i)].SetMasterVolume(snd->master_volume_se_);
}

void Snd::SetMasterVolume(engine::World& world, float vol) {
  Snd* snd = Instance(world);
  if (snd == nullptr) return;
  const float master = snd->Curved(vol);
  snd->master_volume_bgm_ = master;
  snd->master_volume_se_ = master;
  for (auto& p : snd->players_) p.SetMasterVolume(master);
}

// ---- Per frame -----------------------------------------------------------------

void Snd::Update() {
  for (const SndObj& cmd : snd_que_) Execute(cmd);
  snd_que_.clear();
  for (auto& p : players_) p.Update();
}

void Snd::Execute(const SndObj& cmd) {
  SoundPlayer& player = players_[static_cast<std::size_t>(cmd.ch)];
  switch (cmd.ev) {
    case SndObj::EVENT::PLAY: {
      auto it = clips_.find(cmd.id);
      if (it == clips_.end()) return;
      if (cmd.ch == CH::SE_ONESHOT) {
        player.PlayOneShot(it->second, cmd.vol, master_volume_se_);
      } else {
        player.Stop();
        player.Play(it->second, cmd.vol, cmd.ch == CH::BGM ? master_volume_bgm_ : master_volume_se_,
                    cmd.loop);
        if (cmd.ch == CH::BGM)
          world().log().Info("Snd: music " + std::to_string(cmd.id) + " (" + it->second->name +
                             ") on channel BGM" + (cmd.loop ? ", looping" : ""));
      }
      break;
    }
    case SndObj::EVENT::PAUSE:
      player.Pause();
      break;
    case SndObj::EVENT::STOP:
      player.Stop();
      break;
    case SndObj::EVENT::CHANGE_VOL:
      player.SetVolume(cmd.vol);
      break;
    case SndObj::EVENT::FADE:
      player.Fade(cmd.add, cmd.is_stop, cmd.vol);
      break;
  }
}

}  // namespace game
