#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/particles/particle_values.h"
#include "engine/scene/transform.h"
#include "game/render/particles/particle_types.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class ParticleFXInstance;
class ParticleSystem;
class Renderer;

/// One particle system of an effect.
struct ParticleFXLayer {
  Ref<ParticleSystem> particleSystem;  ///< The template.
  /// Otherwise it emits one burst of at least `minEmit` and less than `maxEmit` particles.
  bool usePlayNotEmit = false;
  int maxEmit = 0;
  int minEmit = 0;
  /// Otherwise its copies sit at the instance's root, unscaled.
  bool preserveLocalPosition = false;

  VP_DESCRIBED(ParticleFXLayer);
};

/// One kind of effect with its fixed pool of instances.
class ParticleFX : public std::enable_shared_from_this<ParticleFX> {
 public:
  /// What a layer's template has, and each play multiplies or restores.
  struct LayerDefaults {
    float emissionRate;
    float startSpeed;
    float gravity;
    ParticleColor startColor;
  };

  std::vector<ParticleFXLayer> Layers;
  int maxInstances = 0;

  // Set by `Build`.
  ParticleTypes typeId = ParticleTypes::None;
  bool IsLoopingEffect = false;
  float Duration = 0.0f;  ///< Seconds until the last particle of one play has died.
  std::vector<LayerDefaults> layerDefaults;
  std::vector<std::shared_ptr<ParticleFXInstance>> instances;  ///< By slot.
  std::vector<int> availInstances;                             ///< The first is used next.
  std::vector<int> unavailInstances;                           ///< The first is the oldest.

  void Build(ParticleTypes type, Transform& parent);

 private:
  VP_DESCRIBED(ParticleFX);
};

/// One slot of an effect's pool. A full pool hands its oldest instance to the next caller, so a
/// holder compares `owner` with itself before it stops or changes one.
class ParticleFXInstance {
 public:
  static constexpr int kAllLayers = -1;

  Ref<Object> owner;  ///< Whoever played it last.
  ParticleTypes typeId;
  int instId;
  std::weak_ptr<ParticleFX> effect;
  bool isInUse = false;
  VPSpaces currentSpace = VPSpaces::World;  ///< Of the last play.
  float scaleMultiplier = 1.0f;
  bool addedToMatGroup = false;
  Ref<SceneObject> instRoot;
  Ref<Transform> attachToT;

  /// Makes the inactive root, with a copy of each layer's template.
  ParticleFXInstance(ParticleFX& ofEffect, int slot, Transform& parent);

  /// Stops emission. Particles that are out finish, and it stays in use.
  void Stop();

  /// Each multiplies the layer's default, or with `applyToDefault` off takes its place.
  void SetEmissionRateMultiplier(float rateMultiplier, int layer = kAllLayers,
                                 bool applyToDefault = true);
  void SetGravityMultiplier(float gravMult, int layer = kAllLayers, bool applyToDefault = true);
  void SetStartSpeedMultiplier(float speedMultiplier, int layer = kAllLayers,
                               bool applyToDefault = true);
  /// None puts the default start colour back.
  void SetColorOverride(std::optional<Color> colorOverride, int layer = kAllLayers);
  /// Empty for a layer that it does not have.
  Ref<ParticleSystem> GetParticleSystemForLayer(int layer) const;

  /// In the coordinates of its space. Until the next play, following leaves that part alone.
  void SetPosition(Vec3 pos);
  void SetRotation(Quat rot);
  /// Takes x as a uniform factor on the followed transform's scale, from the next pass on.
  void SetScale(Vec3 scale);

  int GetHashCode() const { return ToInt(typeId) * 16 + instId; }

 private:
  friend class VPParticleManager;

  /// Starts every layer. `spaceRoot` is what its particles move with in the mech interior.
  void Play(float emitMult, Transform& spaceRoot);
  void Reset();
  void FollowAttachTransform();
  void ForLayers(int layer,
                 FunctionRef<void(ParticleSystem&, const ParticleFX::LayerDefaults&)> change);

  std::vector<Ref<ParticleSystem>> systems;
  std::vector<Ref<Renderer>> renderers;
  bool hasPositionOverride = false;
  bool hasRotationOverride = false;
  bool hasScaleUpdate = false;
};

}  // namespace vp
