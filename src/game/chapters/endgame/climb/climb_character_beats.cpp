/*
 * Drives three parts of the climb's cast. The ascent character listens to a shared hook event,
 * reacts to a hook on one of its own colliders, and takes its platform's template out of the field
 * before it speaks. The windmill character is run by three routines that stop or start one
 * another: the wandering, the talk that leads up to the jump, and the jump itself. They share
 * startedDialogue, which quickens the wandering, and jumped, which makes the inner zone do nothing
 * more. The barks are polled every frame and spaced from the end of the last clip, not from its
 * start.
 */
#include "game/chapters/endgame/climb/climb_character_beats.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/chapters/endgame/climb/climb_interior_sequences.h"
#include "game/chapters/endgame/climb/falling_plat_field.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/vortex/whirlwind_event_controller.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/scrunch/hook_target.h"

namespace vp {

namespace {

constexpr float kForcedLoudnessSeconds = 0.25f;
constexpr float kJumpSpin = 0.005f;  // of the forward force, as spin about the right axis

// Lets a caller restart or cancel a routine without knowing whether it ever ran or has already
// ended.
void StopIfActive(RoutineHandle& routine) {
  if (routine.IsActive()) routine.Stop();
}

}  // namespace

// --- The ascent character ---

VP_DESCRIBE(UpwardHoAscentCharacterBeat, Component) {
  VP_FIELDS(ParentField, AttachedRigidBody, ConversationBeatData, DialogueData, transitionSequence);
  VP_OPERATIONS(PlaySequence);
}

void UpwardHoAscentCharacterBeat::WhenStarted() {
  SetSubscribed(true);
  // Inactive children count too, so a collider that is switched on later is still recognised. The
  // set is built once; colliders added to the character afterwards are not in it.
  const std::vector<Ref<Collider>> colliders = FindAllInChildren<Collider>(Search::IncludeInactive);
  childCols = {colliders.begin(), colliders.end()};
}

void UpwardHoAscentCharacterBeat::WhenDestroyed() { SetSubscribed(false); }

// The flag makes repeated calls harmless: a second subscription would add the handler twice, and
// both PlaySequence and WhenDestroyed may unsubscribe.
void UpwardHoAscentCharacterBeat::SetSubscribed(bool subscribed) {
  if (subscribed == subscribedToEvent) return;
  subscribedToEvent = subscribed;
  if (subscribed) {
    HookTargetObjBehavior::OnHookDeployedEvent.Add(*this,
                                                   &UpwardHoAscentCharacterBeat::OnHookDeployed);
  } else {
    HookTargetObjBehavior::OnHookDeployedEvent.RemoveAll(*this);
  }
}

// The event is shared by all hook targets, so a hook on anything else in the level arrives here as
// well and is dropped by the set lookup.
void UpwardHoAscentCharacterBeat::OnHookDeployed(Ref<Collider> collider) {
  if (collider && childCols.contains(collider)) PlaySequence();
}

void UpwardHoAscentCharacterBeat::PlaySequence() {
  // Returns before unsubscribing, so a hook during the song is ignored but a later one can still
  // set the character talking.
  if (transitionSequence && transitionSequence->InSequence()) return;
  SetSubscribed(false);
  // Takes every copy of this platform's template out of the spawn pool, so the character does not
  // come round again on another copy. The platform in use lives out its life first.
  if (ParentField && AttachedRigidBody)
    ParentField->SetTemplateObjectActive(AttachedRigidBody, false);
  if (ConversationBeatData) {
    ConversationBeatData->Play(this);
  } else if (DialogueData) {
    DialogueData->TryInterruptOnCharacter(false, false);
  }
}

// --- The windmill character ---

VP_DESCRIBE(UpwardHoWindmillCharacterBeat, Component) {
  VP_FIELDS(Rigidbody, Dialogue, AudioSourceLoudness, JumpUpwardForce, JumpForwardForce,
            JumpOffsetFromDialogueEnd, DelayToKill, WanderRadius, WanderMinFrequency,
            WanderMaxFrequency, WanderMoveSpeed, WanderTurnSpeed, WanderActiveSpeedMult,
            WanderActiveFrequencyMult, WanderStopThreshold);
  VP_OPERATIONS(OnOuterZoneEntered, OnInnerZoneEntered, DoJump);
  VP_READOUT("jumped", self.jumped);
}

void UpwardHoWindmillCharacterBeat::WhenStarted() {
  if (Rigidbody) originalPos = Rigidbody->GetPosition();
  // Squared once here so the wander loop can compare squared lengths without a root; a threshold
  // changed after the start has no effect.
  wanderStopThreshSq = WanderStopThreshold * WanderStopThreshold;
  StartWander();
}

void UpwardHoWindmillCharacterBeat::StartWander() {
  StopIfActive(wanderRoutine);
  wanderRoutine = GlobalCoroutineContainer::AddThread(C_Wander(), this);
}

// One leg of the wandering: pick a point, walk there, pause, then start the next leg as a new
// routine. Pace and pause are chosen at the start of a leg, so a line that begins half-way through
// changes them only from the next leg on.
Routine UpwardHoWindmillCharacterBeat::C_Wander() {
  if (!Rigidbody) co_return;
  const bool isActive = mainRoutine.IsRunning() && startedDialogue;
  const Vec2 disc = Random::InUnitCircle();
  // Measured from the starting position and not from the current one, so the character never
  // drifts away over many legs. With a radius of 3, a draw of (0.5, -0.2) gives an offset of (1.5,
  // 0, -0.6).
  const Vec3 target = originalPos + Vec3(disc.x, 0.0f, disc.y) * WanderRadius;
  const Vec3 toTarget = target - Rigidbody->GetPosition();
  // A zero vector has no direction to look in, so a target right on the body keeps the present
  // rotation.
  const Quat facing = toTarget.LengthSquared() > 0.0f ? Quat::LookRotation(toTarget, Vec3::Up())
                                                      : Rigidbody->GetRotation();
  const float speed = WanderMoveSpeed * (isActive ? WanderActiveSpeedMult : 1.0f);
  const float turn = WanderTurnSpeed * (isActive ? WanderActiveSpeedMult : 1.0f);
  // The threshold has to be above zero: a squared length is never below 0, so with 0 the leg would
  // not end even on the target.
  while ((target - Rigidbody->GetPosition()).LengthSquared() >= wanderStopThreshSq) {
    Rigidbody->MovePosition(MoveTowards(Rigidbody->GetPosition(), target, speed * Time::Delta()));
    Rigidbody->MoveRotation(RotateTowards(Rigidbody->GetRotation(), facing, turn * Time::Delta()));
    co_yield Wait::NextFrame();
  }
  float pause = Random::Range(WanderMinFrequency, WanderMaxFrequency);
  // The two wander frequencies are used as seconds of pause, so a higher multiplier divides: a
  // pause of 4 s with a multiplier of 2 becomes 2 s. Zero or less leaves the pause alone.
  if (isActive && WanderActiveFrequencyMult > 0.0f) pause /= WanderActiveFrequencyMult;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(pause, this);
  StartWander();
}

void UpwardHoWindmillCharacterBeat::OnOuterZoneEntered() {
  StopIfActive(mainRoutine);
  mainRoutine = GlobalCoroutineContainer::AddThread(C_Main(), this);
  StartWander();
}

// Speaks the line and jumps when it is nearly or just over. Without a line to speak it goes
// straight to the jump.
Routine UpwardHoWindmillCharacterBeat::C_Main() {
  co_yield Wait::NextFrame();
  startedDialogue = false;
  if (!Dialogue) {
    DoJump();
    co_return;
  }
  const InterruptDataPtr interrupt = Dialogue->TryInterruptOnCharacter(false, false);
  // A refused line has nothing to wait for: the character jumps at once.
  while (interrupt && !(interrupt->IsPlaying() && interrupt->playbackInstance)) {
    co_yield Wait::NextFrame();
  }
  if (!interrupt) {
    DoJump();
    co_return;
  }
  playbackInst = interrupt->playbackInstance;
  startedDialogue = true;
  const float clipLength = Dialogue->GetLength();
  // The offset may be negative to jump before the end: a 4 s clip with -0.5 jumps at 3.5 s. A line
  // that stops early ends the wait too, since its playback time might never reach the mark.
  while (playbackInst->GetPlaybackTime() < clipLength + JumpOffsetFromDialogueEnd &&
         !playbackInst->IsNotPlaying()) {
    co_yield Wait::NextFrame();
  }
  DoJump();
}

void UpwardHoWindmillCharacterBeat::OnInnerZoneEntered() {
  // Stopped first, or the talk routine would call DoJump a second time when its line ends.
  StopIfActive(mainRoutine);
  if (jumped) return;
  // The line is asked to stop at its next interrupt point, but the jump does not wait for that.
  if (playbackInst && playbackInst->IsPlayingClip() && playbackInst->owner) {
    playbackInst->owner->StopCurrentAtNextInterruptPoint();
  }
  DoJump();
}

void UpwardHoWindmillCharacterBeat::DoJump() {
  StopIfActive(jumpRoutine);
  jumpRoutine = GlobalCoroutineContainer::AddThread(C_Jump(), this);
}

// Throws the body off with physics, holds the loudness at full for the first moments, and switches
// the whole object off after DelayToKill seconds.
Routine UpwardHoWindmillCharacterBeat::C_Jump() {
  // The wander moves the body by position every frame and would fight the physics of the jump.
  StopIfActive(wanderRoutine);
  if (AudioSourceLoudness) AudioSourceLoudness->OverrideLoudness = 1.0f;
  jumped = true;
  if (Rigidbody) {
    // A kinematic body ignores forces, so this has to come before the impulse. Clearing the
    // velocity makes the jump the same whatever the body was doing.
    Rigidbody->SetKinematic(false);
    Rigidbody->SetUseGravity(true);
    Rigidbody->SetVelocity(Vec3());
    const Ref<Transform> body = Rigidbody->GetTransform();
    Rigidbody->AddForce(Vec3::Up() * JumpUpwardForce + body->GetForward() * JumpForwardForce,
                        ForceKind::Impulse);
    // Set outright, in proportion to the forward force: 400 gives a spin of 2.
    Rigidbody->SetAngularVelocity(body->GetRight() * JumpForwardForce * kJumpSpin);
  }
  float elapsed = 0.0f;
  bool loudnessCleared = false;
  while (elapsed < DelayToKill) {
    if (!loudnessCleared && elapsed >= kForcedLoudnessSeconds) {
      if (AudioSourceLoudness) AudioSourceLoudness->OverrideLoudness.reset();
      loudnessCleared = true;
    }
    co_yield Wait::NextFrame();
    elapsed += Time::Delta();
  }
  // Covers a DelayToKill that runs out before the loop has released the loudness, for example 0.1
  // s against the 0.25 s hold.
  if (AudioSourceLoudness && !loudnessCleared) AudioSourceLoudness->OverrideLoudness.reset();
  GetSceneObject()->SetActive(false);
}

// --- The climb's barks ---

VP_DESCRIBE(UpwardHoWindmillClimbBarks, Component) {
  VP_FIELDS(LookDownThreshold, LookDownBarks, HurryBarks, WhirlwindController,
            TimeCushionDifferentDialogue, LookDownSustainDur, LookDownRepeatCushion,
            WarningRepeatCushion);
  VP_OPERATIONS(CanStartBarking);
  VP_READOUT("lookDownSustainTimer", self.lookDownSustainTimer);
}

void UpwardHoWindmillClimbBarks::WhenStarted() { barkGroup = {}; }

float UpwardHoWindmillClimbBarks::PlayBark(const Ref<VPBarkContainer>& barks) {
  const float now = VPTimeInfo::Now();
  if (!barks) return now;
  const DialogueInstancePtr line = barkGroup.PlayImmediately(barks, false);
  // The returned time lies in the future while the clip plays, so the caller's "now minus last"
  // stays negative until it ends. A 3 s clip begun at 100 gives 103, and a cushion of 10 allows
  // the next bark after 113.
  return now + (line && line->data ? line->data->GetLength() : 0.0f);
}

void UpwardHoWindmillClimbBarks::EveryFrame() {
  if (!VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(TimeCushionDifferentDialogue)) {
    return;
  }
  const float now = VPTimeInfo::Now();
  // Nothing clears canStartBarking again, so from here on the look-down barks are over.
  if (canStartBarking) {
    if (now - lastPlayedHurryTime > WarningRepeatCushion)
      lastPlayedHurryTime = PlayBark(HurryBarks);
    return;
  }
  const float blend = WhirlwindController ? WhirlwindController->GetLookingDownEnvBlend() : 0.0f;
  // One frame at or below the threshold starts the count again, so the stare has to be unbroken.
  // Without a controller the blend is 0.
  if (blend <= LookDownThreshold) {
    lookDownSustainTimer = 0.0f;
    return;
  }
  lookDownSustainTimer += Time::Delta();
  // The timer keeps growing through the repeat cushion, so a player who never looks away hears the
  // next bark as soon as the cushion is over.
  if (now - lastPlayedLookDownTime > LookDownRepeatCushion &&
      lookDownSustainTimer > LookDownSustainDur) {
    lastPlayedLookDownTime = PlayBark(LookDownBarks);
    lookDownSustainTimer = 0.0f;
  }
}

}  // namespace vp
