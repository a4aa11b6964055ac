/*
 * Hands the live particles of the ParticleSystem on the same object to the frame as one
 * ParticleDraw, and measures a world box around them. Both methods look the system up on each call
 * and keep nothing between frames, so a missing system or one without particles simply adds no
 * draw.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  const std::vector<Vector3> positions = ps ? ps->WorldPositions() : std::vector<Vector3>{};
  if (positions.empty()) return Renderer::bounds();
  // Starting from the first particle keeps the world origin out of the box.
  Bounds box(positions.front(), Vector3::zero());
  for (const Vector3& p : positions) box.Encapsulate(p);
  return box;
}

void ParticleSystemRenderer::CollectDraws(FrameDrawList& frame) const {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0) return;
  std::vector<ParticleSystem::Particle> particles(static_cast<std::size_t>(ps->particleCount()));
  ps->GetParticles(particles);
  // Positions and particles are paired by index below, so both calls must list the same particles
  // in the same order.
  const std::vector<Vector3> positions = ps->WorldPositions();
  ParticleDraw draw;
  draw.objectName = gameObject().name();
  draw.layer = gameObject().layer();
  draw.material = sharedMaterial();
  draw.particles.reserve(particles.size());
  for (std::size_t i = 0; i < particles.size(); ++i)
    draw.particles.push_back(ParticleVertex{positions[i], particles[i].startSize, particles[i].startColor});
  frame.particles.push_back(std::move(draw));
}

}  // namespace engine
