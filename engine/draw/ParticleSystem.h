#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IndexedSet.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

class World;

// A particle emitter at its object's place. Plain drawing state: it counts
// its live particles (each lives `lifetime` seconds of scaled time) and the
// frame's picture draws that many at Position(); headless nothing is drawn.
//
// While it plays with emission on it emits `rate` particles a second; Emit
// adds a burst at once, playing or not. Particles are kept as batches born
// at one moment in a ring sized when the system wakes, so emitting and
// stepping never allocate; past max_particles live ones, new particles are
// dropped. The system steps once per frame in the Late stage by the frame's
// scaled time (its real time with unscaled_time set, so it keeps moving under
// a pause) while it is active and enabled (particles emitted during a frame
// age by that frame's step); a disabled one stands still, particles kept.
class ParticleSystem : public Component {
 public:
  static constexpr int kMaxParticlesLimit = 100000;

  static void Describe(TypeBuilder<ParticleSystem>& t);
  // Designer fields.
  float lifetime = 1;        // seconds a particle lives; 0: gone at the next step
  bool emission = true;      // whether a playing system emits `rate` a second (switchable at any time)
  float rate = 10;           // particles per second while emitting; 0 or below emits none
  int max_particles = 1000;  // live particles at most, 0..kMaxParticlesLimit; read when the system wakes
  bool play_on_awake = true;
  bool unscaled_time = false;  // steps by the frame's real time, so it runs while the game is paused
  bool over_canvases = false;  // drawn over the screen's canvases (a touch effect), not under them

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts rate emission (nothing more when it plays already).
  void Play();
  // Ends rate emission; live particles live out their lifetime, or go at once with clear.
  void Stop(bool clear = false);
  // Removes every live particle.
  void Clear();
  // Adds count particles now; returns how many fit under max_particles. A
  // negative count is a logged error and adds nothing.
  int Emit(int count);

  bool IsPlaying() const { return playing_; }
  // Playing with emission on and a rate above 0.
  bool IsEmitting() const { return playing_ && emission && rate > 0; }
  // Emitting, or any particle still alive.
  bool IsAlive() const { return IsEmitting() || count_ > 0; }
  int ParticleCount() const { return count_; }
  // Where the particles are drawn: the object's world position.
  Vec3 Position() const;

  // One step of seconds (scaled or real, as the system steps): particles
  // age and die, then the rate emits.
  void Advance(double seconds);

 private:
  friend class ParticleSystems;
  struct Batch {
    double birth = 0;  // clock_ when emitted
    int count = 0;
  };
  void Size();
  int Add(int count);

  std::vector<Batch> ring_;  // oldest at head_; one lifetime for all, so they die in order
  std::size_t head_ = 0;
  std::size_t batches_ = 0;
  int capacity_ = 0;  // particles at most, fixed when sized
  bool sized_ = false;
  int count_ = 0;
  double clock_ = 0;  // seconds this system has stepped
  double owed_ = 0;   // part of a particle the rate has not emitted yet
  bool playing_ = false;
  std::ptrdiff_t list_index_ = -1;  // place in ParticleSystems' list, -1 when not listed
};

// The World's particle systems that are active and enabled
// (world.State<ParticleSystems>()): stepped once per frame in the Late stage,
// and what a frame's picture draws (each one's count at its position).
class ParticleSystems {
 public:
  explicit ParticleSystems(World& world);
  ~ParticleSystems();
  ParticleSystems(const ParticleSystems&) = delete;
  ParticleSystems& operator=(const ParticleSystems&) = delete;

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  // In no set order.
  const std::vector<ParticleSystem*>& Shown() const { return systems_.Items(); }
  // Each system by the frame's scaled or real seconds, as it steps.
  void Advance(double scaled_delta, double unscaled_delta);

 private:
  World& world_;
  int work_id_ = 0;
  IndexedSet<ParticleSystem> systems_;
};

}  // namespace engine
