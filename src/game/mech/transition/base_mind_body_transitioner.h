#pragma once

#include "game/core/math/vp_transform.h"
#include "game/mech/body_mode.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/input/vp_input.h"

namespace vp {

/// The switch between the player's two bodies, and the one way to place the player in the world.
class BaseMindBodyTransitioner : public Component {
 public:
  using BodyMode = vp::BodyMode;
  using SpawnConfig = VPSpawnPoint::SpawnConfig;

  struct TeleportArgs {
    Vec3 Position;
    Quat Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    SpawnConfig Config = SpawnConfig::StandaloneDataBody;
    /// Puts the data body on its start point in the interior.
    bool AdjustResetBodyInMech = true;
    /// Not read: callers stop the mech themselves afterwards.
    bool ForceStopMech = false;
    bool ResetMovingPlatformDelta = false;
  };

  /// While the player leaves the mech: where the rig will end, in the interior's coordinates.
  VPTransform PlayerEndTransform;
  /// During a transition: the point about which a turning platform swings it.
  Vec3 MechTransitionPivot;
  /// Both are raised as the animated transition starts.
  Event<> OnTransitionToMechPosession;
  Event<> OnTransitionToDataBody;

  /// Becomes `Mech` at the end of the way in, and `Data` at the start of the way out.
  virtual BodyMode GetBodyMode() const = 0;
  virtual void SetBodyMode(BodyMode mode) = 0;
  virtual bool IsPlayingTransition() const = 0;
  virtual BodyMode GetTransitioningToBodyMode() const = 0;
  virtual void SetTransitioningToBodyMode(BodyMode mode) = 0;
  /// The player crossed hands on the levers, so that each controller drives the other side's arm.
  virtual bool GetExteriorHandsFlipped() const = 0;
  /// From 0, the data body, to 1, the mech.
  virtual float GetBodyModeLerp() const = 0;
  /// The size of each body in world units.
  virtual float GetPlayerScaleAsData() const = 0;
  virtual void SetPlayerScaleAsData(float scale) = 0;
  virtual float GetPlayerScaleAsPossessedMech() const = 0;
  virtual void SetPlayerScaleAsPossessedMech(float scale) = 0;
  /// Where the interior root rests under the motion root.
  virtual Vec3 GetLastMechInteriorLocalPos() const = 0;
  virtual void SetLastMechInteriorLocalPos(Vec3 position) = 0;
  virtual Ref<Transform> GetDataBodyDefaultStartTrans() const = 0;
  virtual void SetDataBodyDefaultStartTrans(Ref<Transform> start) = 0;
  /// Where the data body starts in the interior: where the spawn manager asks, such as where a
  /// headset was put on, or else the default start.
  Ref<Transform> GetDataBodyStart() const;

  /// Ends possession at once; does nothing otherwise. With `grabArmsIfAppropriate`, a hand that
  /// grips finds its lever in it.
  virtual void HardCutToData(bool grabArmsIfAppropriate = false) = 0;
  /// The hard cut, hidden by the fish-eye effect.
  virtual void FishEyeToData() = 0;
  /// These two ask no permission, cannot be aborted, and do not stop a running transition.
  virtual void ForceTransitionToMech() = 0;
  virtual void ForceTransitionToDataBody() = 0;
  /// Asks for possession in the next frame, from a hand that holds an arm lever.
  virtual void RequestTransition(VPInput::Hand requestingHand) = 0;
  /// Carries a running transition along with the ground. The yaw is in degrees.
  virtual void AddMovingPlatformDelta(Vec3 groundDelta, float groundYRotAngs) = 0;

  virtual void TeleportMechAndBody(const TeleportArgs& args) = 0;
  /// With the default flags; the camera's cached pose is brought up to date as well.
  void TeleportMechAndBody(Vec3 startPos, Quat startRot, SpawnConfig config);
  void TeleportMechAndBody(const Transform& startTransform, SpawnConfig config);

 private:
  VP_DESCRIBED(BaseMindBodyTransitioner);
};

}  // namespace vp
