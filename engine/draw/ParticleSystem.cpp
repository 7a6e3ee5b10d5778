#include "engine/draw/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Ages and owed particles within this of a whole step count as it, so that
// summed frame times do not miss a death or an emission by rounding alone.
constexpr double kEpsilon = 1e-9;

}  // namespace

void ParticleSystem::Awake() {
  Size();
  if (play_on_awake) Play();
}

void ParticleSystem::OnEnable() { world().State<ParticleSystems>().Add(this); }
void ParticleSystem::OnDisable() { world().State<ParticleSystems>().Remove(this); }

// Every batch holds at least one particle, so a ring of capacity_ batches
// never overflows.
void ParticleSystem::Size() {
  if (sized_) return;
  sized_ = true;
  int cap = max_particles;
  if (cap < 0 || cap > kMaxParticlesLimit) {
    cap = cap < 0 ? 0 : kMaxParticlesLimit;
    world().log().Error("ParticleSystem on '" + object().Path() + "': max_particles " +
                        std::to_string(max_particles) + " is outside 0.." +
                        std::to_string(kMaxParticlesLimit) + "; " + std::to_string(cap) + " used");
  }
  capacity_ = cap;
  ring_.assign(static_cast<std::size_t>(cap), Batch{});
}

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  owed_ = 0;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  head_ = 0;
  batches_ = 0;
  count_ = 0;
}

int ParticleSystem::Emit(int count) {
  if (count < 0) {
    world().log().Error("ParticleSystem on '" + object().Path() + "': emit of " + std::to_string(count) +
                        " refused");
    return 0;
  }
  return Add(count);
}

int ParticleSystem::Add(int count) {
  Size();
  const int n = std::min(count, capacity_ - count_);
  if (n <= 0) return 0;
  if (batches_ > 0) {
    Batch& last = ring_[(head_ + batches_ - 1) % ring_.size()];
    if (last.birth == clock_) {
      last.count += n;
      count_ += n;
      return n;
    }
  }
  ring_[(head_ + batches_) % ring_.size()] = Batch{clock_, n};
  ++batches_;
  count_ += n;
  return n;
}

Vec3 ParticleSystem::Position() const { return object().WorldPosition(); }

void ParticleSystem::Advance(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  clock_ += seconds;
  const double life = lifetime > 0 && std::isfinite(lifetime) ? static_cast<double>(lifetime) : 0.0;
  while (batches_ > 0) {
    const Batch& first = ring_[head_];
    if (clock_ - first.birth + kEpsilon < life) break;
    count_ -= first.count;
    head_ = (head_ + 1) % ring_.size();
    --batches_;
  }
  if (!IsEmitting() || !std::isfinite(rate)) return;
  owed_ += static_cast<double>(rate) * seconds;
  const double whole = std::floor(owed_ + kEpsilon);
  if (whole < 1) return;
  owed_ = std::max(0.0, owed_ - whole);
  // What does not fit under max_particles is dropped, not kept owing.
  Add(whole >= static_cast<double>(capacity_) ? capacity_ : static_cast<int>(whole));
}

// ---- ParticleSystems -----------------------------------------------------------

ParticleSystems::ParticleSystems(World& world) : world_(world) {
  work_id_ = world_.AddFrameWork(FrameStage::Late, [this] {
    const Time& t = world_.time();
    Advance(t.delta, t.unscaled_delta);
  });
}

ParticleSystems::~ParticleSystems() { world_.RemoveFrameWork(work_id_); }

void ParticleSystems::Add(ParticleSystem* system) { systems_.Add(system, &ParticleSystem::list_index_); }

void ParticleSystems::Remove(ParticleSystem* system) {
  systems_.Remove(system, &ParticleSystem::list_index_);
}

// A step calls nothing outside the system, so the list cannot change under it.
void ParticleSystems::Advance(double scaled_delta, double unscaled_delta) {
  for (ParticleSystem* s : systems_) s->Advance(s->unscaled_time ? unscaled_delta : scaled_delta);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("lifetime", &ParticleSystem::lifetime)
      .Field("emission", &ParticleSystem::emission)
      .Field("rate", &ParticleSystem::rate)
      .Field("max_particles", &ParticleSystem::max_particles)
      .Field("play_on_awake", &ParticleSystem::play_on_awake)
      .Field("unscaled_time", &ParticleSystem::unscaled_time)
      .Field("over_canvases", &ParticleSystem::over_canvases)
      .Action("Play", &ParticleSystem::Play)
      .Action("Stop", [](ParticleSystem& p) { p.Stop(); })
      .Action("Emit", [](ParticleSystem& p, int count) { p.Emit(count); });
}

}  // namespace engine
