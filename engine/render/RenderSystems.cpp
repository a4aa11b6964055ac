#include "engine/render/RenderSystems.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBend.h"

namespace engine {

namespace {

// Shakes come off before every other input system and go on after every other render system
// that may move cameras, just before the frame is drawn.
constexpr int kShakeRemoveOrder = -1000;
constexpr int kShakeApplyOrder = 900;
constexpr int kDrawOrder = 1000;

}  // namespace

void RenderSystems::EnsureInstalled() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::AddSystem(FramePhase::Input, CameraShaker::RemoveAll, kShakeRemoveOrder);
  Engine::AddSystem(FramePhase::PreLateUpdate, AdvanceFrame);
  Engine::AddSystem(FramePhase::Render, CameraShaker::ApplyAll, kShakeApplyOrder);
  Engine::AddSystem(FramePhase::Render, Graphics::RenderFrame, kDrawOrder);
  Engine::AddResetHook([] {
    Screen::Reset();
    WorldBend::Reset();
    QualitySettings::Reset();
    Graphics::Reset();
  });
}

void RenderSystems::AdvanceFrame() {
  Animator::UpdateAll();
  ParticleSystem::SimulateAll();
  TrailRenderer::SampleAll();
}

}  // namespace engine
