/*
 * Shakes an object by adding a noise offset to its local position and rotation and later taking it
 * off again. ShakeOnce queues shakes; Apply advances them all, sums their offsets, and saves the
 * pose before and after, which Remove uses to restore it. ApplyAll and RemoveAll do this for every
 * registered shaker, so the offset is in place only between the two calls. Each shake fades in,
 * then straight out, and is dropped when its fade reaches zero.
 */
#include "engine/render/CameraShaker.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystems.h"

namespace engine {

namespace {

// Exact comparison, with no tolerance: Remove must notice even a tiny change made to the pose
// since Apply.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Fade per second. A time of zero or less gives infinity, so the first fade-out step ends the
// shake.
float Rate(float seconds) { return seconds > 0.f ? 1.f / seconds : std::numeric_limits<float>::infinity(); }

// Smooth noise in -1..1 on three decorrelated tracks.
Vector3 Noise(float tick, float seed) {
  // Maps noise from about 0..1 to -1..1. The offsets read separate rows, so the axes do not move
  // together.
  auto track = [&](float offset) { return (Mathf::PerlinNoise(tick, seed + offset) - 0.5f) * 2.f; };
  return {track(0.f), track(37.3f), track(71.9f)};
}

}  // namespace

CameraShaker::CameraShaker() {
  RenderSystems::EnsureInstalled();
  RenderRegistry<CameraShaker>::Add(this);
}

CameraShaker::~CameraShaker() { RenderRegistry<CameraShaker>::Remove(this); }

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  // Starts from the component's preset so that the position and rotation influences, which are not
  // parameters here, come from it.
  CameraShakePreset settings = preset_;
  settings.magnitude = magnitude;
  settings.roughness = roughness;
  settings.fadeInTime = fadeInTime;
  settings.fadeOutTime = fadeOutTime;
  ShakeOnce(settings);
}

void CameraShaker::ShakeOnce(const CameraShakePreset& settings) {
  ActiveShake shake;
  shake.settings = settings;
  shake.fadeOutRate = Rate(settings.fadeOutTime);
  ++shakeCount_;
  // Seed and starting tick depend on the running count, so overlapping shakes follow different
  // noise: the first gets seed 13.7, the second 27.4.
  shake.seed = static_cast<float>(shakeCount_) * 13.7f;
  shake.tick = static_cast<float>(shakeCount_) * 3.1f;
  shakes_.push_back(shake);
}

void CameraShaker::CancelAll(float fadeOutTime) {
  if (fadeOutTime <= 0.f) {
    shakes_.clear();
    // Takes the current offset off at once instead of leaving it until the next Apply or
    // RemoveAll.
    Remove();
    return;
  }
  for (ActiveShake& s : shakes_) {
    s.fadingIn = false;
    // At fade 0.5 and a time of 2 seconds the rate is 0.25 per second, reaching zero after 2
    // seconds. The floor keeps the rate above zero for a shake that has barely begun.
    s.fadeOutRate = Rate(fadeOutTime) * std::max(s.fade, 1e-3f);  // from where it is, down over fadeOutTime
  }
}

void CameraShaker::Advance(float dt, Vector3& position, Vector3& euler) {
  for (ActiveShake& s : shakes_) {
    if (s.fadingIn) {
      s.fade += s.settings.fadeInTime > 0.f ? dt / s.settings.fadeInTime : 1.f;
      if (s.fade >= 1.f) {
        s.fade = 1.f;
        s.fadingIn = false;
      }
    } else {
      s.fade -= dt * s.fadeOutRate;
    }
    // Roughness sets how fast the noise is travelled, not how far the object moves.
    s.tick += dt * s.settings.roughness;
  }
  // Runs before the summing, since a finished shake can have a negative fade that would add an
  // inverted offset.
  std::erase_if(shakes_, [](const ActiveShake& s) { return !s.fadingIn && !(s.fade > 0.f); });
  for (const ActiveShake& s : shakes_) {
    const Vector3 noise = Noise(s.tick, s.seed) * (s.settings.magnitude * s.fade);
    position += Vector3::Scale(noise, s.settings.positionInfluence);
    euler += Vector3::Scale(noise, s.settings.rotationInfluence);
  }
}

void CameraShaker::Apply() {
  Remove();  // never stack on an offset still in place
  appliedPosition_ = appliedEuler_ = Vector3::zero();
  if (shakes_.empty() || !isActiveAndEnabled()) return;
  const float dt = useUnscaledTime_ ? Time::unscaledDeltaTime : Time::deltaTime;
  // The check also protects Advance: a zero step times an infinite fade-out rate is NaN, which
  // would end the shake.
  if (!(dt > 0.f)) return;  // a paused shake holds still, and shows no offset
  Vector3 position, euler;
  Advance(dt, position, euler);
  if (shakes_.empty()) return;
  Transform& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  t.set_localPosition(restPosition_ + position);
  // Multiplying on the right turns the object about its own rested axes.
  t.set_localRotation(restRotation_ * Quaternion::Euler(euler));
  // Reads the pose back so that Remove compares against what the transform itself returns,
  // including any rounding in its setters.
  shakenPosition_ = t.localPosition();
  shakenRotation_ = t.localRotation();
  appliedPosition_ = position;
  appliedEuler_ = euler;
  applied_ = true;
}

void CameraShaker::Remove() {
  if (!applied_) return;
  // Cleared first, which makes repeated calls harmless until the next Apply.
  applied_ = false;
  Transform& t = transform();
  // Back where the game left it; a value the game set meanwhile is the game's and stays.
  if (Same(t.localPosition(), shakenPosition_)) t.set_localPosition(restPosition_);
  // Position and rotation are checked separately, so moving the object does not prevent its
  // rotation from being restored.
  if (Same(t.localRotation(), shakenRotation_)) t.set_localRotation(restRotation_);
}

void CameraShaker::ApplyAll() {
  for (const Ref<CameraShaker>& shaker : RenderRegistry<CameraShaker>::Snapshot())
    if (shaker) shaker->Apply();
}

void CameraShaker::RemoveAll() {
  for (const Ref<CameraShaker>& shaker : RenderRegistry<CameraShaker>::Snapshot())
    if (shaker) shaker->Remove();
}

// The object may outlive this component, so it must not keep the offset.
void CameraShaker::OnDestroy() { Remove(); }

}  // namespace engine
