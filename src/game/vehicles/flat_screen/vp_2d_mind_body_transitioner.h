#pragma once

#include "game/mech/transition/base_mind_body_transitioner.h"

namespace vp {

class Camera;
class MechLocomotion;
class VP2DDataBodyController;
class VP2DMechController;

/// The body switch of the flat screen: a cut between the first-person data body and a third-person
/// mech. While the player drives the third-person mech, the real mech goes with it every physics
/// step, so that the world meets the mech that the player sees; when the story moves the real mech
/// instead, the third-person mech and its camera go along.
class VP2DMindBodyTransitioner final : public BaseMindBodyTransitioner {
 public:
  BodyMode GetBodyMode() const override { return _currentBodyMode; }
  void SetBodyMode(BodyMode mode) override { _currentBodyMode = mode; }
  bool IsPlayingTransition() const override { return _isInTransition; }
  bool GetExteriorHandsFlipped() const override { return false; }
  /// 0 in both bodies.
  float GetBodyModeLerp() const override { return _transitionLerp; }
  float GetPlayerScaleAsData() const override { return playerScaleAsData; }
  void SetPlayerScaleAsData(float scale) override { playerScaleAsData = scale; }
  float GetPlayerScaleAsPossessedMech() const override { return playerScaleAsPossessedMech; }
  void SetPlayerScaleAsPossessedMech(float scale) override { playerScaleAsPossessedMech = scale; }
  Vec3 GetLastMechInteriorLocalPos() const override { return lastMechInteriorLocalPos; }
  void SetLastMechInteriorLocalPos(Vec3 position) override { lastMechInteriorLocalPos = position; }

  /// Changes nothing: a story's cut does not take a desk player out of the mech.
  void HardCutToData(bool grabArmsIfAppropriate = false) override;
  /// Takes the player out of the mech at the fish-eye's peak, without asking for permission. A
  /// larvae lockdown and the autowalk send a possessing player back inside this way, and the
  /// lockdown forbids the switch back, so a desk player is never locked out of the small body.
  void FishEyeToData() override;
  /// The ordinary switch, without asking for permission; nothing when the player is in that body.
  void ForceTransitionToMech() override;
  void ForceTransitionToDataBody() override;
  /// Switches, either way, in the first frame in which that is permitted; at a desk no hand
  /// asks, so the side of the requesting hand makes no difference.
  void RequestTransition([[maybe_unused]] VPInput::Hand requestingHandSide) override {
    transitionPending = true;
  }

  /// Reads only the pose and the set-up. `PilotableHeadset` seats the data body in the switched-on
  /// headset, which it puts at the pose, and leaves the mech where it is.
  void TeleportMechAndBody(const TeleportArgs& args) override;
  using BaseMindBodyTransitioner::TeleportMechAndBody;

  /// The body of the last switch, which is over within the call that starts it.
  BodyMode GetTransitioningToBodyMode() const override { return _transitioningToBodyMode; }
  void SetTransitioningToBodyMode(BodyMode mode) override { _transitioningToBodyMode = mode; }
  /// Where the data body is placed inside the mech: "DataBodySpawnPoint" until it is set.
  Ref<Transform> GetDataBodyDefaultStartTrans() const override { return _dataBodyStartTransform; }
  void SetDataBodyDefaultStartTrans(Ref<Transform> start) override {
    _dataBodyStartTransform = start;
  }
  /// No switch outlasts a physics step here, so the ground carries the real mech itself, and the
  /// third-person mech with it.
  void AddMovingPlatformDelta(Vec3 groundDelta, float groundYRotAngs) override;

 private:
  VP_DESCRIBED(VP2DMindBodyTransitioner);

  void WhenWoken() override;
  void WhenEnabled() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  void ToggleBodyMode();
  Routine C_TransitionToMech();
  Routine C_TransitionToDataBody();
  void FinishTransition();

  bool IsRealMechMovedByOthers() const;
  /// A foreground interior scene plays and forbids the switch between the bodies.
  bool IsInteriorSceneHoldingTheSwitch() const;
  /// Puts the real mech where the third-person mech stands, turned to the camera's heading.
  void LeadRealMech();
  /// Carries the third-person mech and its camera rig by the real mech's last move.
  void FollowRealMech();
  /// The real mech's own walking is off here, so what it would do about the ground is done here:
  /// what stands under the mech is its locomotion's ground for whoever asks, and ground of the
  /// exterior that moves carries the mech along, in either body; the real mech falls onto what lies
  /// below it while the small body is aboard. A scrunch under way takes the
  /// place of this, as it does of the real mech's walk.
  void KeepGround();
  /// As the real mech's walk does, the level starts again from its checkpoint once the mech has
  /// found no ground within its locomotion's fall reach for its fall delay, in either body, instead
  /// of the mech falling through the void for good. `gap` is how far below its feet the ground is.
  void WatchForAFall(const MechLocomotion& locomotion, float gap);

  void PlaceStandaloneDataBody(const VPTransform& pose);
  /// A spawn into the interior puts the body where the spawn manager asks, such as back where a
  /// headset went on; leaving the possessed mech puts it at the controls.
  void PlaceDataBodyInMech(const VPTransform& pose, Ref<Transform> start);
  /// The small body aboard: its root, the interior and its camera on, the third-person mech off.
  void ShowDataBodyInMech();
  void PlacePossessedMech(const VPTransform& pose);
  void RestoreDataBodyScale();
  void SeatInHeadset(const VPTransform& pose);
  void PlaceThirdPersonMech(const VPTransform& pose);
  void SetThirdPersonMechActive(bool active);
  void UseDataBodyCamera();
  void UseMechCamera();

  Ref<VP2DMechController> _vp2DMechController;
  Ref<Transform> _dataBodyRoot;
  Ref<Transform> _mechAnimationRoot;  // the third-person model
  Ref<Transform> _vp2DMechContainer;  // holds the mech's camera rig
  Ref<Transform> _dataBodyCameraRigRoot;
  Ref<Camera> _dataBodyCamera;
  Ref<Transform> _mechCameraRigRoot;
  Ref<Camera> _mechCamera;
  Ref<VP2DDataBodyController> _dataBodyController;

  // Found at the wake. All but the first belong to the real mech.
  Ref<Transform> _mechControllerRoot;
  Ref<Transform> _mechInteriorSpawnRoot;
  Ref<Transform> _dataBodyStartTransform;
  Ref<Transform> _mainMechControllerRoot;
  Ref<Transform> _staticMechIntRoot;
  Ref<SceneObject> _staticMechContainerRoot;

  bool _isInTransition = false;
  RoutineHandle transitionRoutine;
  BodyMode _currentBodyMode = BodyMode::Data;
  BodyMode _transitioningToBodyMode = BodyMode::Data;
  float _transitionLerp = 0.0f;
  float playerScaleAsPossessedMech = 0.0f;
  float playerScaleAsData = 0.0f;
  Vec3 lastMechInteriorLocalPos;
  bool transitionPending = false;
  VPTransform _realMechPose;  // where the real mech was after the last step in the mech
  Ref<Collider> _ground;      // under the mech at the last step
  VPTransform _groundPose;    // that ground's pose then
  float _fallSpeed = 0.0f;    // of the real mech, while it falls with the small body aboard
  float _fallSeconds = 0.0f;  // with no ground within the fall reach
};

}  // namespace vp
