/*
 * Simulates particles on the CPU. SimulateAll walks the registered systems once per call; each
 * ages and moves its living particles, then emits new ones for the time that passed. Play starts a
 * cycle or lifts a pause, and EmitForCycle cuts the frame at cycle ends and passes the counts due
 * to EmitOne. Random choices come from one generator per system, so the order of the draws is part
 * of what a fixed seed reproduces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystems.h"

namespace engine {

namespace {

// A frame longer than this many cycles of a looping system emits for these only.
constexpr int kMaxCyclesPerFrame = 64;

// Xorshift maps 0 to 0 for ever, so a zero seed needs a replacement.
std::uint32_t NonZero(std::uint32_t seed) { return seed == 0 ? 0x9E3779B9u : seed; }

}  // namespace

// Multiplying by an odd number keeps different 32-bit ids different. rng_ is initialised from
// seed_, so seed_ must be declared before it.
ParticleSystem::ParticleSystem()
    : seed_(static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u), rng_(NonZero(seed_)) {
  RenderSystems::EnsureInstalled();
  RenderRegistry<ParticleSystem>::Add(this);
}

// The registry holds plain pointers, so the system must leave it before its memory goes.
ParticleSystem::~ParticleSystem() { RenderRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::set_randomSeed(std::uint32_t seed) {
  seed_ = seed;
  rng_ = NonZero(seed);
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;  // xorshift32
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215 / 16777216,
  // so 1 is never returned.
  return static_cast<float>(rng_ >> 8) / 16777216.f;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return GetComponentsInChildren<ParticleSystem>(true);
}

// A paused system carries on where it was, one that is already emitting is left alone, and any
// other starts a new cycle.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    if (ps->paused_) {
      ps->paused_ = false;
    } else if (!ps->emitting_) {
      ps->StartCycle();
    }
  }
}

void ParticleSystem::StartCycle() {
  // With automatic seeding off, each start rewinds the generator, so the same settings and time
  // steps give the same particles.
  if (!autoSeed_) rng_ = NonZero(seed_);
  emitting_ = true;
  cycleStart_ = true;
  cycleTime_ = 0.f;
  rateCarry_ = 0.f;
  delayLeft_ = std::max(main_.startDelay.Evaluate(Random01()), 0.f);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->emitting_ = false;
    // Lifting the pause lets remaining particles age out and makes the next Play start a new cycle
    // instead of resuming.
    ps->paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren))
    if (ps->IsAlive()) ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
  Vector3 position;
  Vector3 direction = Vector3::forward();
  if (shape_.enabled) {
    // The square root spreads points evenly over the disc: a draw of 0.25 gives r = 0.5, and the
    // inner half of the radius is a quarter of the area.
    const float r = std::sqrt(Random01()), angle = Random01() * 2.f * Mathf::PI;
    const float c = std::cos(angle), s = std::sin(angle);
    switch (shape_.shapeType) {
      case ParticleSystemShapeType::Cone: {
        const float spread = shape_.angle * Mathf::Deg2Rad * r;  // wider towards the rim
        position = {c * r * shape_.radius, s * r * shape_.radius, 0.f};
        direction = {std::sin(spread) * c, std::sin(spread) * s, std::cos(spread)};
        break;
      }
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        // An even z with an even angle covers the sphere uniformly. The max guards the root
        // against a tiny negative from rounding.
        const float z = Random01() * 2.f - 1.f, ring = std::sqrt(std::max(0.f, 1.f - z * z));
        direction = {ring * c, ring * s, shape_.shapeType == ParticleSystemShapeType::Hemisphere ? std::fabs(z) : z};
        // The cube root does for volume what the square root does for the disc; without it
        // particles would crowd at the centre.
        position = direction * (std::cbrt(Random01()) * shape_.radius);
        break;
      }
      case ParticleSystemShapeType::Box:
        position = Vector3::Scale({Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f}, shape_.scale);
        break;
      case ParticleSystemShapeType::Circle:
        direction = {c, s, 0.f};
        position = direction * (r * shape_.radius);
        break;
    }
  }
  Particle p;
  p.startLifetime = p.remainingLifetime = std::max(main_.startLifetime.Evaluate(Random01()), 0.f);
  p.startSize = main_.startSize.Evaluate(Random01());
  p.startColor = main_.startColor.Evaluate(Random01());
  const float speed = main_.startSpeed.Evaluate(Random01());
  if (p.remainingLifetime <= 0.f) return;
  // World particles are converted once, at birth, and no longer follow the transform. Local ones
  // keep local coordinates and move with it.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(position);
    p.velocity = transform().TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

// Runs before emission in Simulate, so new particles lose no lifetime in the frame that makes
// them.
void ParticleSystem::Age(float dt) {
  for (Particle& p : particles_) p.remainingLifetime -= dt;
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });
  Vector3 gravity{0.f, kGravity * main_.gravityModifier, 0.f};
  // Local velocities need gravity in local axes, so that particles still fall down in the world
  // when the object is rotated.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && gravity.y != 0.f)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
}

void ParticleSystem::EmitForCycle(float dt) {
  if (delayLeft_ > 0.f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.f) return;
    // With 0.1 s of delay left and a frame of 0.25 s, delayLeft_ becomes -0.15 and 0.15 s remain
    // for emission.
    dt = -delayLeft_;  // the part of the frame after the delay
    delayLeft_ = 0.f;
  }
  // The minimum keeps a zero duration from making cycles that use up no time.
  const float duration = std::max(main_.duration, 1e-3f);
  for (int cycle = 0; emitting_ && cycle < kMaxCyclesPerFrame; ++cycle) {
    const float from = cycleTime_;
    // With a duration of 1, from = 0.9 and dt = 0.3, this pass covers 0.1 s and a looping system
    // spends the other 0.2 s in its next cycle.
    const float to = std::min(from + dt, duration);
    const float span = to - from;
    if (emission_.enabled) {
      rateCarry_ += std::max(emission_.rateOverTime.Evaluate(Random01()), 0.f) * span;
      // The fraction is carried over: a rate of 10 over frames of 0.016 s adds 0.16 each, so the
      // seventh reaches 1.12, emits one and keeps 0.12.
      const int due = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(due);
      Emit(due);
      // Each slice includes its end but not its start, so a burst at 0.5 fires once for slices 0.4
      // to 0.5 and 0.5 to 0.6. The first slice of a cycle includes its start too, or bursts at 0
      // would be missed.
      for (const Burst& b : emission_.bursts)
        if ((cycleStart_ ? b.time >= from : b.time > from) && b.time <= to) Emit(b.count);
    }
    cycleStart_ = false;
    cycleTime_ = to;
    dt -= span;
    if (to < duration) return;
    if (!main_.loop) {
      emitting_ = false;
      return;
    }
    cycleTime_ = 0.f;  // the next cycle starts in this same frame
    cycleStart_ = true;
    if (dt <= 0.f) return;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (paused_) return;
  dt *= main_.simulationSpeed;
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.f)) return;
  Age(dt);
  if (emitting_) EmitForCycle(dt);
}

void ParticleSystem::SimulateAll() {
  // Simulating runs no callback and makes no particle system.
  for (ParticleSystem* ps : RenderRegistry<ParticleSystem>::Members()) {
    if (ps->destroyed() || !ps->isActiveAndEnabled()) continue;
    ps->Simulate(ps->main_.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  particles_.clear();
  for (const Particle& p : particles)
    if (p.remainingLifetime > 0.f && static_cast<int>(particles_.size()) < main_.maxParticles) particles_.push_back(p);
}

std::vector<Vector3> ParticleSystem::WorldPositions() const {
  std::vector<Vector3> positions;
  positions.reserve(particles_.size());
  const bool local = main_.simulationSpace == ParticleSystemSimulationSpace::Local;
  for (const Particle& p : particles_) positions.push_back(local ? transform().TransformPoint(p.position) : p.position);
  return positions;
}

void ParticleSystem::Awake() {
  if (!GetComponent<ParticleSystemRenderer>()) gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Play(false);
}

// Clearing here means that enabling the object again starts with no old particles.
void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

}  // namespace engine
