/*
 * Turns the live particles into one mesh of squares in world space, built anew for each view
 * because the squares face it. RebuildMesh takes positions from the system's simulation space to
 * the world, then picks the axes of each square: turned by the particle's rotation, or drawn out
 * along its velocity.
 */
#include "engine/render/particles/particle_renderer.h"

#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/view.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// From a square's centre to the middle of its right and of its top edge.
struct HalfAxes {
  Vec3 right;
  Vec3 up;
};

// A positive angle turns clockwise as the viewer sees it: at 90 degrees the square's up axis
// points to the viewer's right.
HalfAxes FaceViewer(const View& view, float degrees, float halfSize) {
  const float cos = Math::Cos(degrees * Math::kDegToRad) * halfSize;
  const float sin = Math::Sin(degrees * Math::kDegToRad) * halfSize;
  const Vec3 right = view.GetRight();
  const Vec3 up = view.GetUp();
  return {right * cos - up * sin, right * sin + up * cos};
}

// The length grows by the whole streak and the width stays: a half size of 0.5 and a streak of 2
// give a square 1 wide and 3 long. The streak must not be zero, since it is normalized.
HalfAxes StretchAlong(Vec3 streak, Vec3 lineOfSight, float halfSize) {
  const Vec3 along = streak.Normalized();
  return {Cross(along, lineOfSight).Normalized() * halfSize, along * halfSize + streak * 0.5f};
}

}  // namespace

VP_DESCRIBE(ParticleRenderer, Renderer) { VP_FIELDS(stretch); }

ParticleRenderer::ParticleRenderer() {
  castsShadows = false;
  placement = Placement::World;
  rebuildsForEveryView = true;
}

void ParticleRenderer::WhenLoaded() {
  Renderer::WhenLoaded();
  EnsureMaterial();
}

void ParticleRenderer::WhenWoken() { EnsureMaterial(); }

void ParticleRenderer::EnsureMaterial() {
  // Leaves a material that is already set, so both hooks may call this.
  if (GetMaterials().empty()) SetMaterial(Content::Load<Material>("materials/particles#soft"));
}

void ParticleRenderer::RebuildMesh(const View& view) {
  if (!system) system = FindComponent<ParticleSystem>();
  const bool hasParticles = system && system->GetParticleCount() > 0;
  // The first rebuild after the last particle has gone still passes, to clear its square from the
  // mesh. Later ones stop here.
  if (std::exchange(isMeshEmpty, !hasParticles) && !hasParticles) return;
  MeshData& quads = EditOwnMesh();
  quads.Clear();
  if (!hasParticles) return;

  const ParticleSystem& source = *system;
  const Mat4 toWorld = source.GetSimulationToWorld();
  // Measured along the x axis alone, so sizes follow that axis when the scale is uneven.
  const float scale = toWorld.TransformVector(Vec3::Right()).Length();
  for (const Particle& particle : source.GetParticles()) {
    const float life = particle.GetLifeShare();
    const float halfSize =
        0.5f * scale * particle.size * source.sizeOverLife.Evaluate(life, particle.pick);
    const Vec3 center = toWorld.TransformPoint(particle.position);
    const Vec3 streak = toWorld.TransformVector(particle.velocity) * stretch;
    // Without stretch, or at rest, there is no direction to draw along. A stretched square ignores
    // the rotation.
    const auto [right, up] = streak == Vec3::Zero()
                                 ? FaceViewer(view, particle.rotation, halfSize)
                                 : StretchAlong(streak, center - view.GetPosition(), halfSize);
    quads.AddQuad(
        {center - right - up, center - right + up, center + right + up, center + right - up},
        particle.color * source.colorOverLife.Evaluate(life, particle.pick));
  }
}

}  // namespace vp
