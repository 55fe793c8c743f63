#pragma once

#include "engine/math/vector.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class RestrictionController;
class VPConversationBeatData;
namespace Curvanta {
class BezierSpline;
}

/// Opens the belly room and plays the conversation that begins it.
class BellyIntroSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BellyIntroSequence);

  Ref<Transform> door;
  Ref<VPConversationBeatData> startASMR;  ///< Optional.
};

/// The mech is scooped up, carried along a spline through the belly room with its controls taken,
/// and the player is sent on alone as the data body to the lockers.
class BellyASMRSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  void EnterSteamRoom() { enteredSteamRoom = true; }
  /// Takes the mech's controls and puts its locomotion under exterior control.
  void ScoopMech();
  /// Where the mech's root must stand for its eye to be at `splinePos`.
  Vec3 SplinePosToMechRootPos(Vec3 splinePos) const;

  bool IsScooped() const { return scooped; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BellyASMRSequence);

  Routine C_Intro();
  Routine C_Transition();
  Routine C_Travel();
  Routine C_Warp();
  void ComputeIrisToMechRoot();

  Ref<VPConversationBeatData> enterBellyConversation;
  Ref<VPConversationBeatData> overheatConversation;
  Ref<Curvanta::BezierSpline> spline;
  float splineTravelTime = 1.0f;  // metres along the spline a second
  Ref<Transform> door;
  Ref<Transform> reception;
  Ref<Transform> warpToLockers;

  bool enteredSteamRoom = false;
  Vec3 irisToMechRoot;
  Ref<RestrictionController> restrictions;
  bool scooped = false;
};

}  // namespace vp
