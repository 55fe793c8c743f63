#pragma once

#include "engine/render/renderer.h"

namespace vp {

class ParticleSystem;

/// Draws the particles of the system on its object as squares that face the viewer. They are in the
/// world already: no space transform moves them. Without a material they are soft, blended dots.
class ParticleRenderer final : public Renderer {
 public:
  /// Above 0, a particle is drawn out along its velocity, by the way it goes in that many seconds.
  float stretch = 0.0f;

  ParticleRenderer();

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(ParticleRenderer);

  void WhenWoken() override;
  void RebuildMesh(const View& view) override;
  void EnsureMaterial();

  Ref<ParticleSystem> system;
  bool isMeshEmpty = true;
};

}  // namespace vp
