#pragma once

#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/render/particles/particle_fx.h"

namespace vp {

class MaterialGroup;

/// Plays the game's particle effects from pools that it builds as it wakes. A one-shot effect frees
/// its slot after its duration; a looping one stays until it is stopped.
///
/// A play answers null for a type outside the table, and for the mech interior during a scene
/// change or when there is none. Without a manager, playing throws and stopping does nothing.
class VPParticleManager final : public Component, public IVPShaderVariantRequesterBase {
 public:
  /// At a pose in the coordinates of `space`.
  static std::shared_ptr<ParticleFXInstance> PlayParticle(
      Ref<Object> owner, ParticleTypes type, Vec3 position, Quat rotation = Quat::Identity(),
      VPSpaces space = VPSpaces::World, float velMult = 1.0f, float emitMult = 1.0f,
      std::optional<Color> colorOverride = {});
  /// Following a transform, whose pose counts as one in the coordinates of `space`.
  static std::shared_ptr<ParticleFXInstance> PlayParticle(
      Ref<Object> owner, ParticleTypes type, Ref<Transform> attachToT,
      VPSpaces space = VPSpaces::World, float velMult = 1.0f, float emitMult = 1.0f,
      std::optional<Color> colorOverride = {}, bool useAttachScale = false);

  /// Frees the slot now, or stops emission and frees it one duration later. Null is ignored.
  static void StopParticle(std::shared_ptr<ParticleFXInstance> particleInst,
                           bool immediately = false);
  static void StopParticle(ParticleTypes type, int instIdx, bool immediately = false);
  /// Call it before the mech interior is unloaded. Does nothing without a manager.
  static void ReleaseAllInteriorParticles();

  /// What the effects of a space hang under; empty when the space does not exist.
  static Ref<Transform> GetParticleRootForSpace(VPSpaces space);

  /// By `ParticleTypes`.
  std::vector<std::shared_ptr<ParticleFX>> particleSystems;
  std::shared_ptr<MaterialGroup> OutsideMatGroup;
  std::shared_ptr<MaterialGroup> InsideMatGroup;

  /// Those of the active templates: none once it has woken.
  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPParticleManager);

  struct PlayRequest;

  void WhenWoken() override;
  void AfterFrame() override;

  std::shared_ptr<ParticleFX> FindEffect(ParticleTypes type) const;
  std::shared_ptr<ParticleFXInstance> Play(const PlayRequest& request);
  std::shared_ptr<ParticleFXInstance> TakeInstance(ParticleFX& effect);
  void MoveToSpace(ParticleFXInstance& played, VPSpaces space);
  void Release(ParticleFX& effect, int slot);
  void ReleaseLater(ParticleTypes type, int slot);
  Routine C_TimedRelease(ParticleTypes type, int slot);

  static inline Ref<VPParticleManager> instance;

  Ref<Transform> worldRoot;
  Ref<Transform> interiorRoot;
  std::vector<std::shared_ptr<ParticleFXInstance>> attachedInstances;
  std::vector<std::shared_ptr<ParticleFXInstance>> interiorInstances;
};

}  // namespace vp
