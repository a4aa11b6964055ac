#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Box, Circle };

// A value drawn uniformly between two constants (equal for a plain constant).
struct MinMaxCurve {
  float constantMin = 0.f;
  float constantMax = 0.f;
  MinMaxCurve(float constant = 0.f) : constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
  float constant() const { return constantMax; }
  float Evaluate(float random01) const { return constantMin + (constantMax - constantMin) * random01; }
};

// A colour drawn between two colours (equal for a plain colour).
struct MinMaxGradient {
  Color colorMin = Color::white();
  Color colorMax = Color::white();
  MinMaxGradient(Color color = Color::white()) : colorMin(color), colorMax(color) {}
  MinMaxGradient(Color min, Color max) : colorMin(min), colorMax(max) {}
  Color color() const { return colorMax; }
  Color Evaluate(float random01) const { return Color::Lerp(colorMin, colorMax, random01); }
};

// A small deterministic particle simulation, advanced in step 8 of the frame. Particles are
// born at the shape (in the system's local space), fly at their start speed along the shape's
// direction under gravity x gravityModifier, and die when their lifetime runs out. Positions and
// velocities are kept in the simulation space: relative to the system's transform (Local) or in
// world coordinates (World).
// Play starts a cycle of `duration` seconds (after startDelay) that emits rateOverTime particles
// per second and the bursts at their times; a looping system starts the next cycle, a one-shot one
// stops emitting. Stop stops emitting and lets live particles finish (or clears them).
// isPlaying: not paused, and emitting or holding live particles. playOnAwake plays whenever the
// object becomes active; going inactive stops and clears the system. Random draws come from the
// system's own generator, seeded by randomSeed, so a run repeats exactly. When it wakes without a
// ParticleSystemRenderer on its object it adds one, which draws the particles.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0.f;
    float remainingLifetime = 0.f;
    float startSize = 1.f;
    Color startColor = Color::white();
  };
  struct MainModule {
    float duration = 5.f;
    bool loop = true;
    MinMaxCurve startDelay = 0.f;
    MinMaxCurve startLifetime = 5.f;
    MinMaxCurve startSpeed = 5.f;
    MinMaxCurve startSize = 1.f;
    MinMaxGradient startColor;
    float gravityModifier = 0.f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };
  struct Burst {
    float time = 0.f;  // seconds into the cycle
    int count = 1;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.f;
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.f;  // cone: the spread from +z at the rim, degrees
    float radius = 1.f;
    Vector3 scale = Vector3::one();  // box: its size
  };

  static constexpr float kGravity = -9.81f;

  ParticleSystem();
  ~ParticleSystem() override;

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  ShapeModule& shape() { return shape_; }

  // withChildren: the particle systems below this object too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not (up to maxParticles).
  void Emit(int count);

  bool isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !paused_ && !isPlaying(); }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }

  // Copies up to out.size() live particles, oldest first; returns how many.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles (those with remainingLifetime <= 0 are dropped).
  void SetParticles(std::span<const Particle> particles);
  // The live particles' positions in world space.
  std::vector<Vector3> WorldPositions() const;

  std::uint32_t randomSeed() const { return seed_; }
  void set_randomSeed(std::uint32_t seed);
  bool useAutoRandomSeed() const { return autoSeed_; }
  void set_useAutoRandomSeed(bool value) { autoSeed_ = value; }

  // Advances by dt seconds of frame time (before simulationSpeed). Step 8 calls it.
  void Simulate(float dt);
  // Step 8: every particle system on an active object, each on its own clock (scaled or not).
  static void SimulateAll();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren);
  void StartCycle();
  void Age(float dt);
  void EmitForCycle(float dt);
  void EmitOne();
  float Random01();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool paused_ = false;
  bool cycleStart_ = true;  // bursts at the cycle's time 0 are still due
  float cycleTime_ = 0.f;
  float delayLeft_ = 0.f;
  float rateCarry_ = 0.f;
  std::uint32_t seed_;
  std::uint32_t rng_;
  bool autoSeed_ = true;
};

}  // namespace engine
