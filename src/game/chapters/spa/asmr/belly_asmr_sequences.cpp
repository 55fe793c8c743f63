/*
 * Runs the belly room's two scripted sequences: a short one that switches the door on and talks,
 * and a long one that carries the mech away. In the long one, ExecuteSequenceStart first closes
 * the ASMR rooms, then the body runs C_Intro and C_Warp in turn. C_Intro waits for EnterSteamRoom,
 * scoops the mech, turns it towards the spline with C_Transition and moves it along with C_Travel.
 * Both movers place the mech's root through irisToMechRoot, which each computes before its loop.
 * The scooped flag ties ScoopMech to CleanUpSequence, which gives the controls back.
 */
#include "game/chapters/spa/asmr/belly_asmr_sequences.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/asmr/asmr_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

VP_DESCRIBE(BellyIntroSequence, VPSequenceBigCoroutine) { VP_FIELDS(door, startASMR); }

VP_DESCRIBE(BellyASMRSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(enterBellyConversation, overheatConversation, spline, splineTravelTime, door, reception,
            warpToLockers);
  VP_OPERATIONS(EnterSteamRoom, ScoopMech);
  VP_READOUT("scooped", self.IsScooped());
}

namespace {

using Ability = VPRestrictableAbility;

constexpr Ability kScoopedControls[] = {Ability::MechArmLevers, Ability::MechThrottle,
                                        Ability::MechJump, Ability::MechTurnPulleys,
                                        Ability::SwapPerspective};
constexpr float kConversationLead = 5.0f;  // seconds before the door shuts
constexpr float kCutToDataWait = 2.0f;     // seconds between the cut and the move
constexpr float kTransitionTime = 2.0f;    // seconds to the spline's start
constexpr float kSettleWait = 5.0f;        // seconds after the move begins
constexpr float kUpFollow = 0.25f;         // share of world up mixed in each frame
constexpr int kSplineAccuracy = 3;

Ref<VPMech> Mech() { return VPPlayerGlobals::Mech; }

}  // namespace

// --- The intro ---

Routine BellyIntroSequence::SequenceBody() {
  if (door) door->GetSceneObject()->SetActive(true);
  // The door object gets a frame of being active before the conversation starts.
  co_yield Wait::NextFrame();
  if (startASMR) co_yield startASMR->PlayAndAwait(this);
  Log::Info("lets start the belly sequence");
}

// --- The scoop ---

Ref<VPScriptedSequence> BellyASMRSequence::ExecuteSequenceStart() {
  // Entering the scoop is leaving the belly room's swaddles, and its talk begins where the rooms'
  // last words would still hold Rezovudov's voice, as they do for a mech that walks straight on
  // from the belly's exit.
  for (const Ref<ASMRSequence>& asmr : FindAllInScenes<ASMRSequence>()) {
    asmr->ExitBelly();
    asmr->StopTalking();
  }
  // The base start comes last, after the rooms' sequences have been told to close and fall silent.
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

Routine BellyASMRSequence::SequenceBody() {
  co_yield Run(C_Intro());
  co_yield Run(C_Warp());
}

void BellyASMRSequence::ScoopMech() {
  // The controller component is created on the first scoop and reused by later ones.
  if (!restrictions) restrictions = GetSceneObject()->AddComponent<RestrictionController>();
  restrictions->SetRestrictions(kScoopedControls);
  VPAbilityPermission::Instance().AddRestricter(restrictions);
  if (const Ref<VPMech> mech = Mech(); mech && mech->locomotion) {
    mech->locomotion->SetIsUnderExteriorControl(true);
  }
  // CleanUpSequence reads this to know that there are controls to return.
  scooped = true;
}

void BellyASMRSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // Only a scoop took anything: an abort before it has nothing to give back.
  if (!scooped) return;
  // Cleared before the rest, so a second cleanup returns early instead of releasing the mech
  // again.
  scooped = false;
  if (const Ref<VPMech> mech = Mech(); mech && mech->locomotion) {
    mech->locomotion->SetIsUnderExteriorControl(false);
  }
  if (restrictions) {
    restrictions->RemoveRestrictions(kScoopedControls);
    VPAbilityPermission::Instance().RemoveRestricter(restrictions);
  }
}

// Finds the offset from a wanted eye position to the mech's root, in the root's own axes. The
// eye's position is brought to scale before the interior's local position is taken off: an eye at
// height 2, a scale of 0.5 and an interior height of 1 give -1 - 1 = -2, so the root stands 2
// below the eye. With a part missing the offset is zero and the root itself follows the spline.
void BellyASMRSequence::ComputeIrisToMechRoot() {
  const Ref<VPMech> mech = Mech();
  if (!mech || !mech->eyeRoot || !mech->transitioner) {
    irisToMechRoot = Vec3::Zero();
    return;
  }
  irisToMechRoot =
      -mech->eyeRoot->GetPosition() * VPStaticInterior::GetSpaceScale(VPSpaces::MechInterior) -
      mech->transitioner->GetLastMechInteriorLocalPos();
}

Vec3 BellyASMRSequence::SplinePosToMechRootPos(Vec3 splinePos) const {
  const Ref<VPMech> mech = Mech();
  if (!mech || !mech->motionRoot) return splinePos;
  // The offset turns with the root, so the result depends on the root's rotation at the moment of
  // the call.
  return splinePos + mech->motionRoot->GetRotation() * irisToMechRoot;
}

Routine BellyASMRSequence::C_Intro() {
  Log::Info("starting asmr belly sequence");
  if (const Ref<FireManager> fires = FireManager::GetInstance(); fires && mechInteriorContents) {
    for (const Ref<VPObject>& object : mechInteriorContents->FindAllInChildren<VPObject>()) {
      fires->flammableObjectPool.push_back(object);
    }
  }
  // Kept because this conversation runs on through the scoop and the carry; the end of this
  // routine waits for it.
  BeatInstancePtr entering;
  if (enterBellyConversation) entering = enterBellyConversation->Play(this);
  co_yield Delay(kConversationLead);

  // The door object stays off until EnterSteamRoom has been called. That flag is never cleared
  // here, so a call that came earlier lets the wait pass at once.
  if (door) door->GetSceneObject()->SetActive(false);
  while (!enteredSteamRoom) co_yield Wait::NextFrame();
  if (door) door->GetSceneObject()->SetActive(true);

  // The scoop waits for a running scrunch routine to end before it puts the locomotion under
  // exterior control.
  while (Mech() && Mech()->locomotion && Mech()->locomotion->IsScrunchRoutineActive()) {
    co_yield Wait::NextFrame();
  }
  ScoopMech();

  if (VPGlobals::GetPlayerSpace() != VPSpaces::MechInterior) {
    if (const Ref<VPMech> mech = Mech(); mech && mech->transitioner) {
      mech->transitioner->HardCutToData();
    }
    co_yield Delay(kCutToDataWait);
  }
  // Started without waiting, so it runs during the delay below. It takes 2 of those 5 seconds and
  // is done before C_Travel begins; both write the root's position and rotation and must not
  // overlap.
  Run(C_Transition());
  co_yield Delay(kSettleWait);

  if (reception) reception->GetSceneObject()->SetActive(false);
  co_yield Run(C_Travel());

  while (entering && entering->IsActive()) co_yield Wait::NextFrame();
  // Reached once the entering conversation is over, so the two do not talk across each other.
  // C_Warp follows when this one ends.
  if (overheatConversation) co_yield overheatConversation->PlayAndAwait(this);
}

Routine BellyASMRSequence::C_Transition() {
  const Ref<VPMech> mech = Mech();
  if (!mech || !mech->motionRoot || !mech->interiorRoot || !spline) co_return;
  ComputeIrisToMechRoot();
  const Ref<Transform> interior = mech->interiorRoot;
  const Ref<Transform> motion = mech->motionRoot;
  const Vec3 interiorFromPos = interior->GetLocalPosition();
  const Quat interiorFromRot = interior->GetLocalRotation();
  const Vec3 motionFromPos = motion->GetPosition();
  const Vec3 motionFromForward = motion->GetForward();
  const Vec3 startPoint = spline->GetPoint(0.0f);
  const Vec3 startTangent = spline->GetTangent(0.0f);
  // Without a transitioner the target equals the start, and the interior keeps its place.
  const Vec3 interiorToPos =
      mech->transitioner ? mech->transitioner->GetLastMechInteriorLocalPos() : interiorFromPos;
  Vec3 up = Vec3::Up();
  float elapsed = 0.0f;
  while (elapsed < kTransitionTime) {
    // The clamp makes the last step land exactly on the end: 1.99 seconds plus a frame of 0.02
    // becomes 2.0, and f is 1.
    elapsed = std::min(elapsed + Time::Delta(), kTransitionTime);
    const float f = elapsed / kTransitionTime;
    interior->SetLocalRotation(Slerp(interiorFromRot, Quat::Identity(), f));
    interior->SetLocalPosition(Lerp(interiorFromPos, interiorToPos, f));
    // Last frame's up is drawn a quarter of the way to world up, so a tilt fades over several
    // frames: a sideways part of 0.4 becomes 0.3 before the new look is built.
    up = up * (1.0f - kUpFollow) + Vec3::Up() * kUpFollow;
    // The slerp yields just the heading, from the old forward to the spline's first tangent; roll
    // comes from the blended up.
    const Quat look = Quat::LookRotation(
        Slerp(Quat::LookRotation(motionFromForward), Quat::LookRotation(startTangent), f) *
            Vec3::Forward(),
        up);
    motion->SetRotation(look);
    up = look * Vec3::Up();
    // Computed after the rotation is set, because the root position for a given eye point changes
    // with the root's rotation.
    motion->SetPosition(Lerp(motionFromPos, SplinePosToMechRootPos(startPoint), f));
    co_yield Wait::NextFrame();
  }
}

Routine BellyASMRSequence::C_Travel() {
  const Ref<VPMech> mech = Mech();
  if (!mech || !mech->motionRoot || !spline) co_return;
  // At a speed of 0 the step handed to the spline would have no length, and nothing would bring t
  // to the end of the loop.
  if (splineTravelTime <= 0.0f) {
    Log::Error("{}: splineTravelTime must be above 0; the carry is skipped",
               GetSceneObject()->GetPath());
    co_return;
  }
  ComputeIrisToMechRoot();
  const Ref<Transform> motion = mech->motionRoot;
  float t = 0.0f;
  Vec3 up = Vec3::Up();
  while (std::abs(t) < 1.0f) {
    const Vec3 point =
        spline->MoveAlongSpline(t, splineTravelTime * Time::Delta(), kSplineAccuracy);
    const Vec3 target = SplinePosToMechRootPos(point);
    const Quat look =
        Quat::LookRotation(spline->GetTangent(t), up * (1.0f - kUpFollow) + Vec3::Up() * kUpFollow);
    up = look * Vec3::Up();
    // Closes a share of the remaining turn equal to the frame time, 2 percent at 0.02 seconds, so
    // the mech swings gently after the spline's bends while its position follows directly.
    motion->SetRotation(Slerp(motion->GetRotation(), look, Time::Delta()));
    motion->SetPosition(target);
    co_yield Wait::NextFrame();
  }
}

Routine BellyASMRSequence::C_Warp() {
  // The target is dereferenced in the call, so it is tested here. A missing target is logged; a
  // missing mech or transitioner passes silently.
  if (const Ref<VPMech> mech = Mech(); mech && mech->transitioner && warpToLockers) {
    mech->transitioner->TeleportMechAndBody(*warpToLockers,
                                            VPSpawnPoint::SpawnConfig::StandaloneDataBody);
  } else if (!warpToLockers) {
    Log::Error("{}: warpToLockers is not set", GetSceneObject()->GetPath());
  }
  co_yield Wait::NextFrame();
}

}  // namespace vp
