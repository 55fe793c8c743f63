/*
 * Builds a cone mesh that follows the spot light on the same object. The light's angle and range
 * are compared with the last ones on enabling and in every frame, and a rebuild is requested only
 * when one differs; a new colour requests one too. The rebuild then makes the mesh from the stored
 * angle, length and colour without looking at the light.
 */
#include "engine/render/light_beam_renderer.h"

#include <cmath>
#include <utility>

#include "engine/content/content.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LightBeamRenderer, Renderer) {
  VP_FIELDS(color);
  VP_OPERATIONS(SetColor);
  VP_READOUT("angle", self.GetAngle());
}

LightBeamRenderer::LightBeamRenderer() {
  placement = Placement::Local;
  castsShadows = false;
}

void LightBeamRenderer::SetColor(Color newColor) {
  if (std::exchange(color, newColor) != newColor) RequestRebuild();
}

void LightBeamRenderer::WhenEnabled() {
  Renderer::WhenEnabled();
  FollowLight();
}

void LightBeamRenderer::EveryFrame() { FollowLight(); }

void LightBeamRenderer::FollowLight() {
  const Ref<Light> light = FindComponent<Light>();
  // The light is looked up every frame, so taking it off the object while the beam is enabled
  // fails here too.
  if (!light) Fail("it needs a spot light on its object");
  if (light->spotAngle == angle && light->range == length) return;
  angle = light->spotAngle;
  length = light->range;
  RequestRebuild();
}

void LightBeamRenderer::RebuildMesh(const View&) {
  MeshData& data = EditOwnMesh();
  data.Clear();
  if (!GetMaterial()) fallbackMaterial = Content::Load<Material>("materials/palette#additive");
  // An angle of 90 degrees and a length of 10 give a radius of 10 * tan(45 degrees) = 10. The
  // clamp keeps the half angle below 90 degrees, where the tangent has no bound.
  const float radius = length * std::tan(0.5f * Math::Clamp(angle, 0.0f, 179.0f) * Math::kDegToRad);
  // Written as negations so that a NaN also ends here. The mesh was cleared above and stays empty.
  if (!(radius > 0.0f) || !(length > 0.0f)) return;
  Color rim = color;
  // Only alpha drops to zero, so blending between tip and rim makes the fade.
  rim.a = 0.0f;
  data.submeshes.resize(1);
  std::vector<int>& indices = data.submeshes[0].indices;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = Math::kTwoPi * static_cast<float>(i) / kSides;
    const float a1 = Math::kTwoPi * static_cast<float>(i + 1) / kSides;
    // Each side has three vertices of its own, the tip included: 24 sides make 72 vertices and 144
    // indices.
    const auto first = static_cast<int>(data.positions.size());
    data.positions.push_back(Vec3::Zero());
    data.positions.push_back({radius * std::cos(a0), radius * std::sin(a0), length});
    data.positions.push_back({radius * std::cos(a1), radius * std::sin(a1), length});
    data.colors.push_back(color);
    data.colors.push_back(rim);
    data.colors.push_back(rim);
    for (int k = 0; k < 3; ++k) data.uvs.push_back(Vec2::Zero());
    // Both faces, so that the cone shows from inside it too.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 1});
  }
}

}  // namespace vp
