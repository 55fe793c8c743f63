#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class Collider;
class EnvironmentProperties;
class Material;
class Mesh;
class MeshRenderer;
class ParticleFXInstance;
class PuppetProjectile;
class VPAudioEvent;
class VPEnemy;
class VPObject;
class VPRoomManager;

/// Electric shock waves: a ring of lightning, a swelling sphere and a flash of the exposure. As a
/// wave reaches them it hurts enemies, blows objects away and bursts goo globs.
class ElectroPulseFXController final : public Component {
 public:
  /// The pulses that have a sphere at one time. Further ones do without.
  static constexpr int maxInstances = 5;
  static constexpr int EnvPostProcessOrder = 999;

  /// `position` is in the world, and `scalar` is the strength, 1 being full. The exempt enemy takes
  /// no damage, but is pushed like any object.
  void NewPulse(Vec3 position, bool isPlayerOwned, Ref<VPEnemy> exemptEnemy, float scalar);
  void EnvPostProcess(EnvironmentProperties& insideProps,
                      EnvironmentProperties& outsideProps) const;
  /// Makes the spheres anew, below the child "Generated". Runs at the start if there are none.
  void GenerateMeshes();
  /// Takes it off the free list. Null when all are in use.
  Ref<MeshRenderer> GetNextSphereRenderer();

  int GetActivePulseCount() const { return static_cast<int>(activePulseInstances.size()); }
  float GetOutsideExposure() const { return outsideExposure; }

 private:
  VP_DESCRIBED(ElectroPulseFXController);

  static constexpr int kMaxColliders = 200;

  /// What is seen of one pulse.
  struct PulseInstance {
    Ref<ElectroPulseFXController> fxController;
    Vec3 position;
    float duration = 0.0f;
    float timeStarted = 0.0f;
    float fxScalar = 0.0f;
    std::shared_ptr<ParticleFXInstance> particleFXInst;  ///< None while a scene changes.
    Ref<MeshRenderer> sphereRenderer;

    PulseInstance(ElectroPulseFXController& controller, Vec3 at, float scalar);
    /// Answers its share of the flash, which is greatest for a camera on the ring.
    float DoUpdate(float progress, Vec3 cameraPosition) const;
    void CleanUp() const;

   private:
    void SetRingRadius(float radius) const;
    void UpdateSphere(float progress) const;
  };

  void WhenStarted() override;
  void WhenDestroyed() override { SetPostProcessAdded(false); }
  void EveryFrame() override;

  void SetPostProcessAdded(bool added);
  void FindTargets(Vec3 position, float radius);
  void ScheduleHits(const PulseInstance& pulse, bool isPlayerOwned, Ref<VPEnemy> exemptEnemy);
  void ShockEnemy(Ref<VPEnemy> enemy, bool isPlayerOwned, float scalar, Vec3 origin, float radius);
  void PushObject(Ref<VPObject> object, Vec3 origin, float reduction) const;
  /// Each waits until the pulse reaches its target, and acts if the target is still there.
  Routine C_ShockWhenReached(float delay, Ref<VPEnemy> enemy, bool isPlayerOwned, float scalar,
                             Vec3 origin, float radius);
  Routine C_PushWhenReached(float delay, Ref<VPObject> object, Vec3 origin, float reduction);
  Routine C_PopWhenReached(float delay, Ref<PuppetProjectile> glob);

  Ref<Material> PulseSphereMat;
  Ref<Mesh> PulseSphereMesh;
  float MaxFXRadius = 0.0f;
  Curve FXRadiusCurve;
  float MaxSphereRadius = 0.0f;
  Curve SphereRadiusCurve;
  Gradient SphereColorCurve;
  float GameplayDurationMult = 0.0f;
  Curve GameplayPropagateCurve;  // the share of the duration, by the squared share of the radius
  float AreaOfEffectRadius = 0.0f;
  float ExplosionRadiusMult = 0.0f;
  float ExplosionForce = 0.0f;
  float ExplosionForceUpwardsModifier = 0.0f;
  float ExplosionMassCorrectionFactor = 0.0f;  // at 1, all masses fly alike
  LayerMask AffectedObjectMask;
  Ref<VPAudioEvent> pulseSFX;
  std::vector<Ref<MeshRenderer>> pulseSphereRenderers;

  std::vector<PulseInstance> activePulseInstances;  // the oldest first
  std::vector<Ref<MeshRenderer>> availableSphereRenderers;
  std::array<Ref<Collider>, kMaxColliders> overlapSphereResults;
  std::vector<Ref<VPEnemy>> affectedEnemies;
  std::vector<Ref<VPObject>> affectedObjects;
  std::vector<Ref<PuppetProjectile>> affectedDogGoo;
  float maxKelpBlend = 0.0f;
  Ref<VPRoomManager> roomManager;
  bool addedPostProcess = false;
  float insideExposure = 1.0f;
  float outsideExposure = 1.0f;
};

}  // namespace vp
