#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ParticleSystem;
class PotObjBehavior;
class RigidBody;
class ShardObjBehavior;
class VPAudioEvent;

/// Anything that a flower pot can catch.
class PottableObjBehavior : public VPObjectBehavior {
 public:
  bool isPotted = false;
  bool potHasBroken = false;
  bool isSatisfied = false;
  Ref<PotObjBehavior> myPot;

  /// Where the pot's bottom sits, from the plant.
  Vec3 potOffset;
  /// The plant's axis that must end up along the pot's up.
  Vec3 potUpAxis = Vec3::Up();
  bool isPottable = true;
  bool canBeSmashed = false;

  void OnPotted();
  void OnPottedBreak();
  void Satisfaction() { isSatisfied = true; }

  void OnStart() override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnCollisionEntered(const Collision& collision) override;

 protected:
  /// Whether the collision came from the "Particles" layer, which pots and plants ignore.
  bool IsParticle(const Collision& collision) const;

 private:
  VP_DESCRIBED(PottableObjBehavior);

  int particlesLayer = -1;
};

/// A plant of the garden beds. It grows while it is watered: a flower from a sapling to full size,
/// a carrot up out of the ground until it pops loose.
class PlantObjBehavior : public PottableObjBehavior {
 public:
  bool isCarrot = false;
  Ref<VPAudioEvent> pop;
  float growthSpeed = 0.1f;  ///< Per second of watering.
  float growthLength = 0.2f;
  Ref<ParticleSystem> dirt;
  Ref<SceneObject> sapling;
  bool dontStopGrow = false;

  float GetGrowthCount() const { return growthCount; }
  float GetWaterCount() const { return waterCount; }

  /// Each frame a can pours on it.
  virtual void WaterObject();
  /// From the first watered frame on it grows by itself; only before it has grown at all.
  void TriggerDontStop();

  void OnStart() override;

 private:
  VP_DESCRIBED(PlantObjBehavior);

  void EveryFrame() override;
  void WaterPlant(bool fromWatering);

  float growthCount = 0.0f;
  float growLerp = 0.0f;
  float waterCount = 0.0f;
  bool autoGrowStarted = false;
  Vec3 originalPos;
  Vec3 newPos;
  Vec3 originalScale = Vec3::One();
  Vec3 originalSmallScale = Vec3::One();
};

/// A flower pot. It catches a plant dropped into it with a three-phase potting (the pot rights
/// itself, the plant rises, then drops in with a spin and a squash), after which the two move as
/// one; it shatters on a hard knock and lets its plant go.
class PotObjBehavior final : public VPObjectBehavior {
 public:
  static constexpr float kUprightLimit = 45.0f;  ///< Degrees of tilt that the pot rights.
  static constexpr float kSpinSpeed = 480.0f;    ///< Degrees a second, times `curveSpin`.

  Vec3 timeLength{0.25f, 0.25f, 0.25f};
  Curve curve1 = Curve::EaseInOut(0, 0, 1, 1);
  Curve curve2 = Curve::EaseInOut(0, 0, 1, 1);
  Curve curve3 = Curve::EaseInOut(0, 0, 1, 1);
  Curve curveSpin = Curve::Constant(0, 1, 1);
  Curve curveZscale = Curve::EaseInOut(1, 1, 1.2f, 0.9f);
  std::vector<Ref<SceneObject>> dontBreakOnColliders;
  std::vector<Ref<ShardObjBehavior>> smashPieces;
  Ref<SceneObject> smashParticles;
  bool _hasLarvaeIn = false;

  bool hasPlant() const { return static_cast<bool>(plant); }
  bool IsPlanting() const { return planting; }
  bool IsBroken() const { return _broken; }

  void BreakPot();
  /// Whether a collision with that object may break the pot.
  bool BreaksOn(const Collision& collision) const;

  void OnStart() override;
  Ref<VPObject> GetLeashObjectBaseOverride() override;
  void OnCollisionEntered(const Collision& collision) override;
  /// A collider entered the pot's catching volume.
  virtual void OnPotTriggerEnter(Collider& other);

 private:
  VP_DESCRIBED(PotObjBehavior);

  void WhenTriggerEntered(Collider& other) override { OnPotTriggerEnter(other); }
  void PotPlant(PottableObjBehavior& pottable);
  void PottingStep();
  Routine C_Potting();

  bool planting = false;
  Ref<SceneObject> plant;
  Ref<PottableObjBehavior> plantObjectBase;
  Ref<RigidBody> potRB;
  Ref<RigidBody> plantRB;
  Vec3 startPos;
  Quat startRot;
  Vec3 startScale = Vec3::One();
  Quat potRot;
  float time = 0.0f;
  Vec3 pos1, pos2, pos3;
  float curveValue = 0.0f, spinValue = 0.0f, zScaleValue = 1.0f;
  bool _broken = false;
  bool tiltedWhenCaught = false;
  Vec3 potVelocity, potAngVelocity;
  RoutineHandle pottingRoutine;
};

}  // namespace vp
