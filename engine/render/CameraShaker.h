#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// How a shake feels: its strength, how fast it jitters, how long it takes to swell and to die
// away, and how much of it goes into position (units) and rotation (degrees) per axis.
struct CameraShakePreset {
  float magnitude = 2.f;
  float roughness = 10.f;
  float fadeInTime = 0.05f;
  float fadeOutTime = 0.5f;
  Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 rotationInfluence{1.f, 1.f, 1.f};
};

// The camera-shake kit: a component on a camera. Each shake swells over its fade-in, then dies
// away over its fade-out; its offset follows smooth noise (Perlin) at `roughness` steps per second,
// scaled by magnitude x fade. The shakes' summed offset is added to the object's local position and
// rotation just before the frame is drawn (step 10) and taken off again at the start of the next
// frame (step 2), so game code never sees it and the camera ends where the game put it. A
// position or rotation the game sets while the offset is on (between frames) is kept as set.
// Time is scaled unless useUnscaledTime.
class CameraShaker : public Behaviour {
 public:
  CameraShaker();
  ~CameraShaker() override;

  const CameraShakePreset& preset() const { return preset_; }
  void set_preset(const CameraShakePreset& preset) { preset_ = preset; }
  bool useUnscaledTime() const { return useUnscaledTime_; }
  void set_useUnscaledTime(bool value) { useUnscaledTime_ = value; }

  // One shake with the preset.
  void Shake() { ShakeOnce(preset_); }
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  void ShakeOnce(const CameraShakePreset& settings);
  // Every running shake fades out over fadeOutTime (0: ends at once).
  void CancelAll(float fadeOutTime = 0.f);
  int activeShakeCount() const { return static_cast<int>(shakes_.size()); }

  // The offset the last drawn frame added.
  Vector3 positionOffset() const { return appliedPosition_; }
  Vector3 rotationOffset() const { return appliedEuler_; }

  // Step 10 (before drawing) and step 2 for every shaker.
  static void ApplyAll();
  static void RemoveAll();

  void OnDestroy() override;

 private:
  struct ActiveShake {
    CameraShakePreset settings;
    float fade = 0.f;
    bool fadingIn = true;
    float fadeOutRate = 0.f;  // fade lost per second once fading out
    float tick = 0.f;         // noise position
    float seed = 0.f;
  };
  void Advance(float dt, Vector3& position, Vector3& euler);
  void Apply();
  void Remove();

  CameraShakePreset preset_;
  bool useUnscaledTime_ = false;
  std::vector<ActiveShake> shakes_;
  std::uint32_t shakeCount_ = 0;
  bool applied_ = false;
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 shakenPosition_;
  Quaternion shakenRotation_;
  Vector3 appliedPosition_;
  Vector3 appliedEuler_;
};

}  // namespace engine
