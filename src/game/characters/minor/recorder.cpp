/*
 * Runs a flying recorder as a state machine: SetState cleans up after the old state, does the
 * entry work of the new one and may start a routine that later calls SetState itself. EveryFrame
 * polls what has no routine, such as arrival at the hiding place and the end of the sequence,
 * while plug events from the outlet move the recorder in and out of projecting. Movement is
 * indirect: the code places rocketTarget, the follower chases it, and arrival is judged by the
 * distance between the two. The routine of the current state sits in stateRoutine; the one that
 * restores glove collisions has its own handle, so a change of state does not stop it.
 */
#include "game/characters/minor/recorder.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event_group.h"
#include "game/chapters/endgame/climb/vp_sequence_hologram_projection.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {
namespace {

constexpr NameHash kOpen = "Open";
constexpr NameHash kClose = "Close";
constexpr NameHash kIdle = "Idle";
constexpr NameHash kWalking = "Walking";
constexpr NameHash kProjecting = "Projecting";
constexpr NameHash kShocking = "Shocking";
constexpr NameHash kHiding = "Hiding";

Ref<Transform> MechEye() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->eyeCenter : nullptr;
}

}  // namespace

VP_DESCRIBE(VPRecorderNpc, VPNpc) {
  VP_FIELDS(coneLight, sequence, mainAnimator, flapAnimator, outlet, outletTrigger, rocket, rb,
            rocketTarget, playSeqauencePos, projectionLookAtTarget, startHideBark, hideUpdateBarks,
            timeBetweenHideBarks, hidePos, hideProjectSpline, firstChargePrompt,
            genericChargeRequests, timeBetwenChargeRequests, pretendsToBeCopyMachine,
            copyMachineDialogue, sfx, state);
  VP_OPERATIONS(SetState, OnGlitchIn, OnGlitchOut, OpenFlap, CloseFlap, OnFlapOpened, ForceProject,
                Shock, OnPlugAttach, OnPlugDetach);
}

void VPRecorderNpc::WhenWoken() {
  VPNpc::WhenWoken();
  // The target must not hang below the recorder: as its child it would move along with the chase
  // and keep its distance.
  rocketTarget->SetParent(GetTransform()->GetParent());
  // Taken once on waking, as the place to which OnGlitchIn returns both the recorder and its
  // target.
  startTrans = *GetTransform();
}

void VPRecorderNpc::WhenEnabled() {
  VPSceneManager::AddResettable(this);
  if (!outlet) return;
  outlet->OnPlugAttach.Add(*this, &VPRecorderNpc::OnPlugAttach);
  outlet->OnPlugDetach.Add(*this, &VPRecorderNpc::OnPlugDetach);
}

void VPRecorderNpc::WhenDisabled() {
  if (!outlet) return;
  outlet->OnPlugAttach.Remove(*this, &VPRecorderNpc::OnPlugAttach);
  outlet->OnPlugDetach.Remove(*this, &VPRecorderNpc::OnPlugDetach);
}

void VPRecorderNpc::Say(Ref<VPDialogueData> line) {
  if (!line) return;
  Ref<VPNpc> speaker;
  VPDirectory::GetReference(line->character, speaker);
  // The fallback is for a character that is not registered. A registered speaker without a
  // dialogue source leaves the line unsaid.
  const Ref<VPDialogueSource> source = speaker ? speaker->dialogueSource : dialogueSource;
  if (source) source->PlayDialogueImmediately(line);
}

void VPRecorderNpc::SayAnyOf(const std::vector<Ref<VPDialogueData>>& lines,
                             std::string_view field) {
  // An empty list has no index to draw, so it is logged under the field's name and the call ends
  // without a line.
  if (lines.empty()) {
    Log::Error("{}: VPRecorderNpc.{} has no lines", GetLabel(), field);
    return;
  }
  Say(lines[Random::Index(lines.size())]);
}

bool VPRecorderNpc::IsNearTarget() const {
  return Distance(GetTransform()->GetPosition(), rocketTarget->GetPosition()) < k_arrivalDistance;
}

void VPRecorderNpc::StartStateRoutine(Routine routine) {
  // The handle is about to be overwritten, and a routine still running behind it could no longer
  // be stopped.
  stateRoutine.StopIfActive();
  stateRoutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

void VPRecorderNpc::SetState(State newState) {
  // Done before the switch, as clearing the queue later could remove the bark that hiding says on
  // entry.
  if (dialogueSource) dialogueSource->StopAndRemoveAllDialogueFromQueue();
  // A move left running would still beg at the hiding place on arrival.
  stateRoutine.StopIfActive();
  // Leaving in the middle pauses the sequence, which lets the next entry go on from the same
  // place. A sequence that has finished is left as it is.
  if (state == State::Projecting && newState != State::Projecting) {
    if (sequence && sequence->playbackState != VPScriptedSequence::PlaybackState::FinishedSuccess) {
      sequence->SetPaused(true);
    }
    if (coneLight) coneLight->SetActive(false);
  }
  // Set between the two halves on purpose: the check above needs the old state, while
  // C_WaitForCharge, started below, loops on the new one.
  state = newState;
  switch (newState) {
    // The shared steps above are all that happens here; the animator keeps its pose and the target
    // its place. DoReset ends up here.
    case State::Inactive:
      break;
    case State::HidingFromEnemies:
      rocketTarget->SetPosition(hidePos->GetPosition());
      rocketTarget->SetRotation(hidePos->GetRotation());
      // Both are reset so that TickHiding detects the arrival afresh and the first update bark
      // comes a full interval after the starting bark.
      hideBarkTimer = 0.0f;
      atHideSpot = false;
      mainAnimator->SetBool(kHiding, false);
      mainAnimator->SetTrigger(kWalking);
      Say(startHideBark);
      break;
    case State::MovingToProjectionSpot:
      mainAnimator->SetTrigger(kWalking);
      StartStateRoutine(C_MoveToProjectionSpot());
      break;
    case State::WaitingForCharge:
      mainAnimator->SetBool(kHiding, false);
      mainAnimator->SetTrigger(kIdle);
      StartStateRoutine(C_WaitForCharge());
      break;
    case State::Projecting: {
      // The first plea is followed through its own instance, so it is ended here even if it is
      // still only scheduled.
      if (firstChargePromptInstance && firstChargePromptInstance->IsPlayingOrScheduled()) {
        firstChargePromptInstance->Stop();
      }
      // The extra quarter turn is applied in the recorder's own frame, so one of its sides, not
      // its front, points at the look-at target.
      rocketTarget->SetRotation(
          Quat::LookRotation(projectionLookAtTarget->GetPosition() - rocketTarget->GetPosition()) *
          Quat::AngleAxis(-90.0f, Vec3::Up()));
      // A paused sequence is resumed; one in another state is handed to the stage manager to
      // start. Without a stage manager or a sequence, only the light and the animation change.
      if (sequence && sequence->playbackState == VPScriptedSequence::PlaybackState::Paused) {
        sequence->SetPaused(false);
      } else if (const Ref<VPStageManager> stage = VPStageManager::Find(); stage && sequence) {
        stage->TryStartSequence(sequence, true);
      }
      if (coneLight) coneLight->SetActive(true);
      mainAnimator->SetTrigger(kProjecting);
      break;
    }
    case State::Finished:
      // If detaching raises OnPlugDetach at once, the state already reads Finished, so that
      // handler does not go back to waiting for charge.
      if (outlet && outlet->lastAttachedPlugGun) outlet->lastAttachedPlugGun->DetachFromOutlet();
      mainAnimator->SetBool(kHiding, false);
      mainAnimator->SetTrigger(kIdle);
      CloseFlap();
      break;
    default:
      CloseFlap();
      mainAnimator->SetBool(kHiding, false);
      mainAnimator->SetTrigger(kIdle);
      break;
  }
}

void VPRecorderNpc::EveryFrame() {
  switch (state) {
    case State::HidingFromEnemies:
      TickHiding();
      break;
    case State::Projecting:
      // Only a successful end leads on to Finished. A sequence that stops in another way leaves
      // the recorder projecting until something else calls SetState.
      if (sequence &&
          sequence->playbackState == VPScriptedSequence::PlaybackState::FinishedSuccess) {
        SetState(State::Finished);
      }
      break;
    case State::Finished:
      // The recorder goes on turning to the mech after the show; without a mech the target keeps
      // its last rotation.
      if (const Ref<Transform> eye = MechEye()) {
        rocketTarget->SetRotation(
            Quat::LookRotation(eye->GetPosition() - rocketTarget->GetPosition()));
      }
      break;
    default:
      break;
  }
}

void VPRecorderNpc::TickHiding() {
  // Latched, so the hiding pose is set once per stay, and drifting more than a metre away
  // afterwards does not undo it.
  if (!atHideSpot && IsNearTarget()) {
    atHideSpot = true;
    mainAnimator->SetBool(kHiding, true);
  }
  // The timer also runs on the way to the hiding place, so barks can come before the arrival.
  hideBarkTimer += Time::Delta();
  if (hideBarkTimer > timeBetweenHideBarks) {
    SayAnyOf(hideUpdateBarks, "hideUpdateBarks");
    hideBarkTimer = 0.0f;
  }
}

Routine VPRecorderNpc::C_MoveToProjectionSpot() {
  rocketTarget->SetRotation(Quat::LookRotation(
      projectionLookAtTarget->GetPosition() - rocketTarget->GetPosition(), Vec3::Up()));
  // With a spline the target glides along it for one second and stops at its end; without one it
  // jumps to the spot at once. The follower lags behind in both cases, hence the wait for arrival
  // below.
  if (hideProjectSpline) {
    co_yield MoveRocketTargetAlongSpline(hideProjectSpline, k_splineDuration);
  } else {
    rocketTarget->SetPosition(playSeqauencePos->GetPosition());
  }
  while (!IsNearTarget()) co_yield Wait::NextFrame();
  // SetState stops the routine held in stateRoutine, which is this one, so the call has to stay
  // last.
  SetState(State::WaitingForCharge);
}

RoutineHandle VPRecorderNpc::MoveRocketTargetAlongSpline(Ref<Curvanta::BezierSpline> spline,
                                                         float time) {
  return GlobalCoroutineContainer::AddThread(C_MoveAlongSpline(spline, time), this);
}

Routine VPRecorderNpc::C_MoveAlongSpline(Ref<Curvanta::BezierSpline> spline, float time) {
  // The share grows by frame time over total time. With 1 second and frames of 0.3 the points are
  // 0, 0.3, 0.6 and 0.9; 1.2 ends the loop.
  for (float share = 0.0f; share <= 1.0f; share += Time::Delta() / time) {
    rocketTarget->SetPosition(spline->GetPoint(share));
    co_yield Wait::NextFrame();
  }
  // The steps seldom land on 1 exactly, so the end point is set on its own.
  rocketTarget->SetPosition(spline->GetPoint(1.0f));
}

void VPRecorderNpc::ShowBackToMech() {
  const Ref<Transform> eye = MechEye();
  if (!eye) return;
  // The back, with the flap over the outlet, faces the mech.
  rocketTarget->SetRotation(Quat::LookRotation(eye->GetPosition() - rocketTarget->GetPosition(),
                                               GetTransform()->GetUp()) *
                            Quat::AngleAxis(180.0f, Vec3::Up()));
}

// Works in stages: turn the front to the mech, let running speech end, make the first plea, then
// turn the back, open the flap and beg until the state changes.
Routine VPRecorderNpc::C_WaitForCharge() {
  for (;;) {
    const Ref<Transform> eye = MechEye();
    if (!eye) break;
    const Vec3 toEye = (eye->GetPosition() - GetTransform()->GetPosition()).Normalized();
    // A dot product above 0.9 means the front points within about 26 degrees of the eye.
    if (Dot(GetTransform()->GetForward(), toEye) > k_facingDot) break;
    rocketTarget->SetRotation(Quat::LookRotation(eye->GetPosition() - rocketTarget->GetPosition(),
                                                 GetTransform()->GetUp()));
    co_yield Wait::NextFrame();
  }
  while (dialogueSource && dialogueSource->IsPlaying()) co_yield Wait::NextFrame();
  // Runs on each entry to the state, so the plea is offered again after a plug is pulled in the
  // middle of a projection.
  if (firstChargePrompt && dialogueSource) {
    firstChargePromptInstance = dialogueSource->TryInterruptWith(firstChargePrompt, true, false);
  }
  ShowBackToMech();
  OpenFlap();
  while (state == State::WaitingForCharge) {
    ShowBackToMech();
    const bool firstPleaPlays =
        firstChargePromptInstance && firstChargePromptInstance->IsPlayingOrScheduled();
    // Time counts only while the first plea is silent, so a general request cannot talk over it
    // and comes at least part of an interval later.
    if (!firstPleaPlays) {
      chargeRequestTimer += Time::Delta();
      if (chargeRequestTimer > timeBetwenChargeRequests) {
        SayAnyOf(genericChargeRequests, "genericChargeRequests");
        chargeRequestTimer = 0.0f;
      }
    }
    co_yield Wait::NextFrame();
  }
}

void VPRecorderNpc::OnGlitchIn() {
  GetSceneObject()->SetActive(true);
  // The recorder and its target go to the same place before the follower is switched on, so it has
  // no distance to cover at first.
  startTrans.applyToAbsoluteValuesOf(*GetTransform());
  startTrans.applyToAbsoluteValuesOf(*rocketTarget);
  rocket->SetEnabled(true);
  rb->SetKinematic(false);
}

void VPRecorderNpc::OnGlitchOut() {
  // The state itself is left as it was, and OnGlitchIn does not restart the routine; a new call to
  // SetState does.
  stateRoutine.StopIfActive();
  stateRoutine = {};
  rocket->SetEnabled(false);
  rb->SetKinematic(true);
}

void VPRecorderNpc::OpenFlap() {
  flapAnimator->SetTrigger(kOpen);
  if (outletTrigger) outletTrigger->SetEnabled(true);
}

void VPRecorderNpc::CloseFlap() {
  // The outlet stops taking part as soon as the flap starts to close, not when it has closed.
  if (outletTrigger) outletTrigger->SetEnabled(false);
  flapAnimator->SetTrigger(kClose);
}

void VPRecorderNpc::OnFlapOpened() {
  if (outletTrigger) outletTrigger->SetEnabled(true);
}

void VPRecorderNpc::Shock() { mainAnimator->SetTrigger(kShocking); }

void VPRecorderNpc::OnPlugAttach() {
  // Attaching starts the projection from whatever state the recorder is in.
  SetIgnoreFistCollider(true);
  SetState(State::Projecting);
}

void VPRecorderNpc::OnPlugDetach() {
  // A detach in another state, such as the one made on finishing, must not bring the begging back.
  if (state == State::Projecting) SetState(State::WaitingForCharge);
  fistRoutine.StopIfActive();
  fistRoutine = GlobalCoroutineContainer::AddThread(C_RespectFistWhenRested(), this);
}

Routine VPRecorderNpc::C_RespectFistWhenRested() {
  // Collisions stay off until the glove is back at rest, so it does not knock against the recorder
  // on its way. This relies on the outlet still naming the gun after the detach; with no gun the
  // wait ends and there is nothing to restore.
  while (outlet && outlet->lastAttachedPlugGun &&
         outlet->lastAttachedPlugGun->GetPlugState() != PlugGun::PlugState::Resting) {
    co_yield Wait::NextFrame();
  }
  SetIgnoreFistCollider(false);
}

void VPRecorderNpc::SetIgnoreFistCollider(bool ignore) {
  const Ref<PlugGun> gun = outlet ? outlet->lastAttachedPlugGun : nullptr;
  if (!gun) return;
  // Two measures work together: the gun's listed colliders are switched off entirely, and the rest
  // are made to ignore the recorder.
  for (const Ref<Collider> collider : gun->GetCollidersToDisable()) {
    if (collider) collider->SetEnabled(!ignore);
  }
  // Inactive colliders are included on both sides, so one that is activated while plugged in is
  // covered too. Each pair needs its own call: 3 on the gun and 4 here make 12.
  const std::vector<Ref<Collider>> own = FindAllInChildren<Collider>(Search::IncludeInactive);
  for (const Ref<Collider> gunCollider :
       gun->FindAllInChildren<Collider>(Search::IncludeInactive)) {
    for (const Ref<Collider> recorderCollider : own) {
      Physics::IgnoreCollision(*gunCollider, *recorderCollider, ignore);
    }
  }
}

}  // namespace vp
