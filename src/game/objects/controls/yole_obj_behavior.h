#pragma once

#include <optional>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class Material;
class MaterialGroup;
class MeshRenderer;
class SplineShaderRope;
class VPAudioEvent;

/// The yoke that steers the pilotable headset. The hand holds an unseen handle, which follows it
/// freely; the drawn yoke follows that within limits, on a cord of rings. It starts ungrabbable.
class YoleObjBehavior final : public VPObjectBehavior, public IVPShaderVariantRequesterBase {
 public:
  /// Pitch, yaw and roll: 0 within the dead zone, and 1 or -1 at the constraint.
  float GetNormalizedRightAngle() const { return GetNormalizedAngle(0); }
  float GetNormalizedUpAngle() const { return GetNormalizedAngle(1); }
  float GetNormalizedForwardAngle() const { return GetNormalizedAngle(2); }

  void Activate();
  /// Also makes it ungrabbable.
  void ResetYole();
  /// Takes it out of any hand, and off the desk's direction.
  void ResetToNeutral();
  /// The drawn yoke sits on the target instead, facing the other way.
  void SetOverridePositionTarget(Ref<Transform> target) { overridePositionTarget = target; }
  void ClearOverridePositionTarget() { overridePositionTarget = nullptr; }
  void SetMaxDistance(float distance) { maxDistance = distance; }
  /// For a pilot with no hand on it, as at a desk: each frame until it is given none, the handle
  /// turns from neutral toward that direction in the world, as a hand would turn it, so that the
  /// craft turns that way.
  void SteerFromDesk(std::optional<Vec3> direction);
  bool IsSteeredFromDesk() const { return deskDirection.has_value(); }
  /// The direction in the world along which it holds the craft's course.
  Vec3 GetNeutralForward() const;
  /// Lays out the grab rings, in that space's coordinates.
  void InitializeRings(VPSpaces space);

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool OnRoomCulledChange() override;

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(YoleObjBehavior);

  /// The rings join the interior's space, which exists only from the start on.
  void WhenStarted() override;
  void EveryFrame() override;
  float GetNormalizedAngle(int axis) const;
  float ApplyRotationConstraint(float share) const;
  void CalcPilotAngles();
  void UpdateYoleVisuals();
  void UpdateCord();
  Routine RetractRoutine();

  void UpdateRings();
  Color GetRingColor() const;
  void BlinkRings(bool on);
  Routine BlinkRingsRoutine(bool on);

  float maxDistance = 2.0f;
  // Both map a share of the handle's range to a share of the drawn yoke's.
  Curve positionClampCurve;
  Curve rotationClampCurve;
  Vec3 deadzoneValues;  // degrees of pitch, yaw and roll
  Vec3 angleConstraints;
  Ref<SceneObject> grabRing;  // the template
  float numRings = 10.0f;
  Color defaultRingColor;
  Color outOfBoundsRingColor;
  Curve ringColorCurve;  // nearness to a limit to the share of the default colour
  Ref<Transform> yoleVisuals;
  Ref<Transform> initialTransform;  // the neutral pose
  Ref<SplineShaderRope> connector;
  Ref<Transform> yoleBaseTransform;
  float RetractDuration = 0.0f;
  Curve RetractPositionCurve;
  Curve RetractTangentCurve;  // how far it swings backward on the way
  Curve RetractRotatonCurve;
  float staticScale = 30.0f;  // the rings' length at rest
  float grabbedScale = 10.0f;
  Ref<VPAudioEvent> grabLoop;
  float cTangentMag = 0.5f;

  Vec3 pilotAngles;
  Vec3 initialPosition;
  float normDist = 0.0f;
  float constrainedMax = 0.0f;
  Ref<Transform> overridePositionTarget;
  RoutineHandle retractRoutine;
  std::optional<Vec3> deskDirection;

  std::vector<Ref<Transform>> grabRings;
  std::vector<Ref<MeshRenderer>> grabRingRenderers;
  Ref<Material> grabRingMatInst;
  std::shared_ptr<MaterialGroup> globalUnlitGroup;
  RoutineHandle blinkRingRoutine;
  float grabLerpTime = 0.0f;  // how far the rings have travelled, in cord lengths
  bool shouldUpdateGrabTime = false;
};

}  // namespace vp
