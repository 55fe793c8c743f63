#pragma once

#include <array>

#include "engine/scene/routine.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/mech/transition/base_mind_body_transitioner.h"

namespace vp {

class MindMechArmLever;
class VPAudioEvent;
class VPMech;
class VPPlayer;

/// The switch for the headset. Both ways, the head stays where it is while the rig grows or shrinks
/// around it.
class MindBodyTransitioner final : public BaseMindBodyTransitioner {
 public:
  BodyMode GetBodyMode() const override { return bodyMode; }
  void SetBodyMode(BodyMode mode) override { bodyMode = mode; }
  bool IsPlayingTransition() const override { return static_cast<bool>(transitionCoroutine); }
  BodyMode GetTransitioningToBodyMode() const override { return targetBodyMode; }
  void SetTransitioningToBodyMode(BodyMode mode) override { targetBodyMode = mode; }
  bool GetExteriorHandsFlipped() const override { return extHandsFlipped; }
  float GetBodyModeLerp() const override;
  float GetPlayerScaleAsData() const override { return playerScaleAsData; }
  void SetPlayerScaleAsData(float scale) override { playerScaleAsData = scale; }
  float GetPlayerScaleAsPossessedMech() const override { return playerScaleAsMech; }
  void SetPlayerScaleAsPossessedMech(float scale) override { playerScaleAsMech = scale; }
  Vec3 GetLastMechInteriorLocalPos() const override { return lastMechInteriorLocalPos; }
  void SetLastMechInteriorLocalPos(Vec3 position) override { lastMechInteriorLocalPos = position; }
  Ref<Transform> GetDataBodyDefaultStartTrans() const override { return dataBodyStartTrans; }
  void SetDataBodyDefaultStartTrans(Ref<Transform> start) override { dataBodyStartTrans = start; }

  void HardCutToData(bool grabArmsIfAppropriate = false) override;
  void FishEyeToData() override;
  void ForceTransitionToMech() override;
  void ForceTransitionToDataBody() override;
  void RequestTransition(VPInput::Hand requestingHand) override;
  void AddMovingPlatformDelta(Vec3 groundDelta, float groundYRotAngs) override;

  using BaseMindBodyTransitioner::TeleportMechAndBody;
  void TeleportMechAndBody(const TeleportArgs& args) override;

 private:
  VP_DESCRIBED(MindBodyTransitioner);

  struct WayIn;
  struct WayOut;
  struct OutOfMechState;

  /// The mixer's low-pass in each body, in hertz.
  static constexpr float kDataLowpass = 4000.0f;
  static constexpr float kMechLowpass = 22000.0f;

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;
  void SetUp();
  void StartPossession(VPInput::Hand requestingHand);

  Ref<MindMechArmLever> GetLever(VPInput::Hand side) const;
  /// The controller that works the lever of that side.
  VPInput::Hand GetHandForLever(VPInput::Hand side) const;
  /// The ground's movement since the last call.
  VPTransform TakeMovingPlatformDelta();
  void ForceRoomsVisible(bool visible) const;
  void BlendEyeAndSound(float towardsMech) const;
  void TurnMechUnderHands(Quat rotation) const;
  void DropFromMindHands() const;

  // Into the mech: mind_body_transitioner_enter.cpp.
  Routine C_TransitionToMech();
  WayIn BeginWayIn();
  void StepWayIn(WayIn& way, float t);

  // Out of it: mind_body_transitioner_leave.cpp.
  Routine C_TransitionToDataBody(bool forced);
  OutOfMechState ComputeOutOfMechState();
  WayOut BeginWayOut();
  void StepWayOut(WayOut& way, float t);
  void ArriveInDataBody(Vec3 playerEndPos);
  void MoveRigIntoInterior(Vec3 worldPosition) const;
  void CacheLeverPositions() const;

  // Placing the player: mind_body_transitioner_teleport.cpp.
  void TeleportAsStandaloneDataBody(const TeleportArgs& args);
  void TeleportAsMech(const TeleportArgs& args);
  void TeleportIntoInterior(const TeleportArgs& args);
  /// The pilotable headset's reset that every teleport but one out of the mutiny makes.
  void ResetHeadsetForTeleport();
  void SeatInHeadset(const TeleportArgs& args);
  /// Stands the head above the point, looking along the rotation's forward.
  void PlaceHeadOver(Vec3 position, Quat rotation) const;

  Ref<Transform> dataBodyStartTrans;
  float playerScaleAsMech = 1.0f;
  float defaultMechInteriorHeightOffset = 1.4f;
  Ref<VPAudioEvent> sfxTransitionToData;
  Ref<VPAudioEvent> sfxTransitionToMech;
  float transitionDuration = 0.4f;  // seconds
  /// How far the interior slides along the view as the player comes back to it.
  float interiorTransitionInOffset = 0.25f;

  BodyMode bodyMode = BodyMode::Data;
  BodyMode targetBodyMode = BodyMode::Data;
  RoutineHandle transitionCoroutine;
  float _transitionLerp = 0.0f;
  Vec3 lastMechInteriorLocalPos;
  bool extHandsFlipped = false;
  Vec3 movingPlatformDelta;
  float movingPlatformRotYDelta = 0.0f;
  bool transitionToMechPending = false;
  VPInput::Hand transitionToMechHandSide = VPInput::Hand::left;

  DgActionSubscriptionGroup dgSubscriptions;

  Ref<VPMech> mech;
  Ref<VPPlayer> player;
  Ref<Transform> mechMotionRoot;
  Ref<Transform> mechInteriorMotionRoot;
  Ref<Transform> playerRoot;
  float playerScaleAsData = 1.0f;
  Vec3 intEyeCenterLocalPos;
};

}  // namespace vp
