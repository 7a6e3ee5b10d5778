#include "game/frame/Fader.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

namespace {
bool Running(Fader::MODE m) { return m == Fader::MODE::FADEOUT || m == Fader::MODE::FADEIN; }
}  // namespace

void Fader::SetBands(float x, float y) {
  for (auto& band : images)
    if (band) band->SetLocalScale({x, y, x});
}

void Fader::Awake() {
  world().KeepAcrossScenes(&object());
  SetBands(0, 0);
  State& s = world().State<State>();
  s.cnt = 0;
  s.scale = 0;
  s.isOK = true;
  s.instance.Reset(this);
}

// Starts a fade from its first picture (open for closing, closed for opening),
// when the shutter has woken and no fade runs.
void Fader::Begin(engine::World& world, MODE mode, float first_scale) {
  State& s = world.State<State>();
  Fader* f = s.instance.Get();
  if (!s.isOK || f == nullptr || Running(s.mode)) return;
  f->SetBands(first_scale, first_scale);
  s.scale = first_scale;
  s.mode = mode;
  s.cnt = 0;
}

void Fader::FadeOut(engine::World& world) { Begin(world, MODE::FADEOUT, 0); }

void Fader::FadeIn(engine::World& world) { Begin(world, MODE::FADEIN, 1); }

bool Fader::isEnd(engine::World& world) { return !Running(world.State<State>().mode); }

bool Fader::isFadeOutEnd(engine::World& world) { return world.State<State>().mode == MODE::FADEOUT_COMPLETE; }

Fader::MODE Fader::Mode(engine::World& world) { return world.State<State>().mode; }

void Fader::FixedUpdate() {
  State& s = world().State<State>();
  constexpr float kStep = 1.0f / FADECOMP_FRAME;
  if (s.mode == MODE::FADEOUT) {
    if (s.cnt > FADECOMP_FRAME - 1) {
      SetBands(1, 1);
      s.mode = MODE::FADEOUT_COMPLETE;
      s.cnt = 0;
    } else {
      s.scale += kStep;
      SetBands(1, s.scale);
      ++s.cnt;
    }
  } else if (s.mode == MODE::FADEIN) {
    if (s.cnt > FADECOMP_FRAME - 1) {
      SetBands(0, 0);
      s.mode = MODE::FADEIN_COMPLETE;
      s.cnt = 0;
    } else {
      s.scale -= kStep;
      if (s.scale <= 0) s.scale = 0.01f;
      SetBands(1, s.scale);
      ++s.cnt;
    }
  }
}

void Fader::Describe(engine::TypeBuilder<Fader>& t) { t.Field("images", &Fader::images); }

}  // namespace game
