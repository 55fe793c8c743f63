#pragma once

#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "game/core/math/vp_transform.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/render/particles/particle_types.h"

namespace vp {

class MaterialGroup;
class RigidBody;
class VPAudioEvent;

/// A prop of the arena that the boss smashes: its pieces fly apart and dissolve, and later they
/// gather again where they stood. While intact it may show one static model in their place.
class BoardMechDestructible final : public IBoardMechHitReceiver {
 public:
  std::vector<Ref<Transform>> particleEmitLocators;
  Ref<VPAudioEvent> sfx_Smash;
  /// The pieces that fly apart.
  std::vector<Ref<RigidBody>> chunkRbs;
  /// Shown in place of the pieces while intact.
  Ref<SceneObject> optionalStaticDebrisRoot;
  ParticleTypes particleType = ParticleTypes::None;

  bool TryInitialize() override;
  Routine C_ExecuteShatter() override;
  Routine RespawnTweenIn() override;
  /// The pieces' colliders together.
  const Bounds& GetBounds() const { return bounds; }

 private:
  VP_DESCRIBED(BoardMechDestructible);

  void WhenDestroyed() override;
  void SetResetAmount(float amount);

  bool useStaticSwap = false;
  std::vector<VPTransform> ogChunkTranses;
  Vec3 startScale;
  std::shared_ptr<MaterialGroup> matGroup;
  Bounds bounds;
};

}  // namespace vp
