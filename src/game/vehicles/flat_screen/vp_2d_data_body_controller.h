#pragma once

#include <array>
#include <optional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class CharacterController;
class IVP2DInput;
class PilotableHeadset;
class YoleObjBehavior;

/// The first-person data body of the flat screen: the left stick walks, and the right one looks.
class VP2DDataBodyController final : public Component {
 public:
  void SetScale(float scaleValue);
  float GetScaleFactor() const;
  float GetSpeedScale() const { return GetScaleFactor(); }
  /// A factor on the next step that the body walks.
  float GetOverrideMovementSpeed() const { return _overrideMovementSpeed; }
  void SetOverrideMovementSpeed(float factor) { _overrideMovementSpeed = factor; }
  Ref<CharacterController> GetController() const { return _controller; }
  /// The eye, in the body's own coordinates. Its forward axis runs through the aim dot in the
  /// middle of the view, and so does everything that the player points with.
  Ref<Transform> GetEye() const { return _realCameraRoot; }

  /// Call these around a teleport.
  void OnPreMove();
  void OnPostMove();
  void ResetCamera();
  /// Once the player is put into the body, the walk keys move it only after they have all been let
  /// go: a key still held from driving the mech, when the story took the player inside, walked the
  /// body on from where it was put, up against the eye's pane, where the view shows the world
  /// outside and no cabin around it.
  void HoldBackTheWalkUntilLetGo() { _walkHeldOver = true; }
  /// The stick's walk along the given axes, of length 1 at most.
  static Vec3 GetWalk(const Transform& localDirection);
  /// The velocity that the stick asks for along the given axes, with the fall.
  Vec3 GetMotion(const Transform& localDirection) const;
  /// A hand holds an arm ring: the body stays, and its keys work that ring's arm.
  static bool IsAtTheArmLevers();
  /// The pilotable headset that the body sits in while it is switched on, which the body's keys
  /// then fly; or none.
  static Ref<PilotableHeadset> GetPilotedHeadset();
  /// The small body wears a headset that its key takes off now, where no hand pulls one away from
  /// the face.
  static bool CanTakeOffTheHeadset();

 private:
  VP_DESCRIBED(VP2DDataBodyController);

  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void Look();
  void Walk();
  /// The view holds its line in the world while the headset turns beneath it, and the yoke turns
  /// the headset after it; the walk's keys push and pull the throttle.
  void Fly(PilotableHeadset& headset);
  void LeaveTheControls();
  /// Turns the body and tilts the view onto that line, as far as the tilt's limits allow.
  void LookAlong(Vec3 line);
  /// Turns the view to the cabin's front as the body sits down in the pilotable headset, before it
  /// is switched on.
  void FaceTheCabinOnSittingDown();
  /// Brings the eye down to a seated person's height as the body sits down in the pilotable
  /// headset, and up again as it gets out.
  void SitTheEyeDown(bool seated);

  Ref<Transform> _scaleProvider;
  Ref<CharacterController> _controller;
  Ref<Transform> _cameraTiltRoot;
  Ref<Transform> _cameraRoot;
  Ref<Transform> _dataBodyHandsRoot;  // tilts with the view, but less far
  // The body may stand in an interior's coordinates, and the camera that renders in the world's.
  // The second of these is that camera, and copies the local rotation of the first.
  Ref<Transform> _realCameraRoot;
  Ref<Transform> _realCameraFollowTransform;
  float _turnSpeed = 30.0f;  // degrees a second at full stick
  float _lookSensativityX = 30.0f;
  float _baseMovementSpeed = 3.0f;  // m/s
  float _tiltMinimumX = -70.0f;     // degrees; negative looks up
  float _tiltMaximumX = 70.0f;
  float _gravity = 9.8f;  // a steady speed of fall

  Ref<IVP2DInput> _2dInput;
  float _overrideMovementSpeed = 1.0f;
  std::optional<Vec3> _flightLine;  // where the view looked in the world, while it flies
  Ref<YoleObjBehavior> _steeredYoke;
  bool _wasSeated = false;     // in the pilotable headset at the last step
  bool _walkHeldOver = false;  // a walk key held since before the player was put into the body
  bool _isSteering = false;    // the yoke was given the view's line at the last step
  // While seated: how high the eye, the hands and the camera stood above the body before.
  std::optional<std::array<float, 3>> _standingEyeHeights;
};

}  // namespace vp
