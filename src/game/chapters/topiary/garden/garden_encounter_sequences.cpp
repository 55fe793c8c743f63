/*
 * Holds the coroutine bodies of the garden's encounters: the maze, the frog, the flytrap,
 * Rezovudov's spot and the lost prompt. Each body works through its steps in order, waiting on
 * dialogue, delays, triggers or the headset. Events reach them from outside: an enemy spawn starts
 * the maze, and leaving a trigger can abort Rezovudov's conversation. The flytrap's spin runs as a
 * coroutine of its own, so it can be set off with or without the body.
 */
#include "game/chapters/topiary/garden/garden_encounter_sequences.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr char kLockedGateMessage[] =
    "They’ve locked the gate. The Lazers! The Larvae. MY RETIREMENTTTT : .. (";
constexpr float kBaseMusicFade = 1.5f;

void SendRoommatesToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

// Takes a ready instance and makes none itself, so a null one is silently skipped.
void TryBark(const BarkInstancePtr& bark) {
  if (bark) bark->TryInterrupt();
}

// Looked up afresh on each call, so the waiting loops notice a player or headset that appears or
// goes away between frames.
Ref<PilotableHeadset> Headset() {
  const Ref<VPPlayerGlobals> player = VPPlayerGlobals::I;
  return player ? player->pilotableHeadset : nullptr;
}

}  // namespace

// --- The hedge maze ---

VP_DESCRIBE(EnterHedgeMazeSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(bushLoudspeaker, loudspeakerDialogue, conversationBeat, potentialEncounters);
}

namespace {

/// The listener among the overloads.
constexpr void (EnterHedgeMazeSequence::*kOnSpawn)(VPEnemy&) =
    &EnterHedgeMazeSequence::TryStartSequence;

}  // namespace

// AddUnique keeps one listener per group even if this runs again without a disable between;
// WhenDisabled removes the same one.
void EnterHedgeMazeSequence::WhenEnabled() {
  for (const Ref<BaseEnemyGroup>& group : potentialEncounters) {
    if (group) group->OnSpawnEnemy.AddUnique(*this, kOnSpawn);
  }
}

void EnterHedgeMazeSequence::WhenDisabled() {
  for (const Ref<BaseEnemyGroup>& group : potentialEncounters) {
    if (group) group->OnSpawnEnemy.Remove(*this, kOnSpawn);
  }
}

// Adapts the spawn event to the ordinary start: which enemy spawned does not matter, only that one
// did.
void EnterHedgeMazeSequence::TryStartSequence(VPEnemy& /*enemy*/) { TryStartSequence(false); }

Routine EnterHedgeMazeSequence::SequenceBody() {
  // Marked at the start, so the sequence counts as seen even if it is cut short.
  MarkSeen();
  SendRoommatesToControlPanel();
  if (bushLoudspeaker) {
    bushLoudspeaker->GetSceneObject()->SetActive(true);
    if (bushLoudspeaker->dialogueSource && loudspeakerDialogue) {
      co_yield bushLoudspeaker->dialogueSource->PlayAndAwaitDialogue(loudspeakerDialogue, true);
    }
  }
  co_yield Delay(0.5f);
  co_yield Wait::NextFrame();
  if (conversationBeat) co_yield conversationBeat->PlayAndAwait(this, nullptr, true, true);
  // The loudspeaker stays active through the conversation as well as its own line, and gives up
  // its ident before it is hidden.
  if (bushLoudspeaker) {
    bushLoudspeaker->DeregisterIdent();
    bushLoudspeaker->GetSceneObject()->SetActive(false);
  }
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(kLockedGateMessage, Notification::Avatar::Vuzi, true);
  }
}

// --- The frog ---

VP_DESCRIBE(FrogSequence, VPSequenceBigCoroutine) { VP_FIELDS(referenceData, turretsToEnable); }

Routine FrogSequence::SequenceBody() {
  MarkSeen();
  // The dialogue is used only for its length and is not played here: with a 12-second line the
  // turrets come on 12 seconds in, and with none they come on at once.
  if (referenceData) co_yield Delay(referenceData->GetLength());
  for (const Ref<SceneObject>& turret : turretsToEnable) {
    if (turret) turret->SetActive(true);
  }
}

// --- The flytrap ---

VP_DESCRIBE(VenusFlySequence, VPSequenceBigCoroutine) {
  VP_FIELDS(responseConversation, attackConversation, flyTrap, attackTrigger, hittersToEnable);
  VP_OPERATIONS(FlyTrapAttack);
  VP_READOUT("hasAttacked", self.HasAttacked());
}

// The hitters start switched off, so that touching the flytrap does nothing through them until
// C_Attack turns them on for its spin.
void VenusFlySequence::WhenStarted() { SetHittersActive(false); }

void VenusFlySequence::SetHittersActive(bool active) {
  for (const Ref<NonVelocityMechHitter>& hitter : hittersToEnable) {
    if (hitter) hitter->isActive = active;
  }
}

// The attack is handed to the global container and not awaited, so the caller returns at once
// while the spin goes on.
void VenusFlySequence::FlyTrapAttack() {
  hasAttacked = true;
  GlobalCoroutineContainer::AddThread(C_Attack(), this);
}

// Turns the trap once round over kAttackSeconds with the hitters live. From a yaw of 90 the end is
// 450, so half way it faces 270 and it finishes facing as it began. Without a flytrap this
// object's own transform turns instead.
Routine VenusFlySequence::C_Attack() {
  const Ref<Transform> trap = flyTrap ? flyTrap->GetTransform() : GetTransform();
  const Vec3 euler = trap->GetEuler();
  const float startYaw = euler.y;
  const float endYaw = startYaw + 360.0f;
  SetHittersActive(true);
  float progress = 0.0f;
  while (progress <= 1.0f) {
    progress += Time::Delta() / kAttackSeconds;
    // The last step can carry progress past 1; the clamp makes that frame land exactly on the end
    // yaw. Yaw is worked out from the saved start, not from the current angle, so a wrapped
    // reading cannot disturb it.
    const float yaw = Math::Lerp(startYaw, endYaw, Math::Clamp01(progress));
    // Pitch and roll are read again each frame, so changes made to them elsewhere during the spin
    // are kept.
    const Vec3 now = trap->GetEuler();
    trap->SetEuler({now.x, yaw, now.z});
    co_yield Wait::NextFrame();
  }
  SetHittersActive(false);
  co_yield Wait::NextFrame();
}

Routine VenusFlySequence::SequenceBody() {
  SendRoommatesToControlPanel();
  if (responseConversation) co_yield responseConversation->PlayAndAwait(this);
  while (!attackTrigger || !attackTrigger->IsMechInside()) co_yield Wait::NextFrame();
  // Unlike FlyTrapAttack, this waits for the spin to end, so the attack conversation follows half
  // a second after it.
  co_yield GlobalCoroutineContainer::AddThread(C_Attack(), this);
  co_yield Delay(0.5f);
  if (attackConversation) co_yield attackConversation->PlayAndAwait(this);
  co_yield Wait::NextFrame();
}

// --- Rezovudov's spot ---

VP_DESCRIBE(VPScriptedSequenceRezovudovsSpot, VPSequenceBigCoroutine) {
  VP_FIELDS(startTrigger, exitTrigger, rezovudovConvo, leaveWarnBark, onLeaveBark, music);
  VP_OPERATIONS(OnExitStartTrigger, OnExitExitTrigger);
}

void VPScriptedSequenceRezovudovsSpot::WhenStarted() {
  if (startTrigger) {
    startTrigger->OnPlayerExit.Add(*this, &VPScriptedSequenceRezovudovsSpot::OnExitStartTrigger);
  }
  if (exitTrigger) {
    exitTrigger->OnPlayerExit.Add(*this, &VPScriptedSequenceRezovudovsSpot::OnExitExitTrigger);
  }
  if (IsSeen()) InitializeAsAlreadySeen();
}

// The barks are made ready and the music changed before the base class starts the sequence, so the
// exit listeners have their instances by the time it is playing. Each start makes new instances.
Ref<VPScriptedSequence> VPScriptedSequenceRezovudovsSpot::ExecuteSequenceStart() {
  leaveWarningBarkInstance = leaveWarnBark ? leaveWarnBark->MakeInstance() : nullptr;
  onLeaveBarkInstance = onLeaveBark ? onLeaveBark->MakeInstance() : nullptr;
  if (music) music->PlayRezovudovMusic();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

Routine VPScriptedSequenceRezovudovsSpot::SequenceBody() {
  if (rezovudovConvo) co_yield rezovudovConvo->PlayAndAwait(this);
}

// Brings back the base music when the sequence finishes; OnExitExitTrigger does the same when the
// player walks out.
void VPScriptedSequenceRezovudovsSpot::MarkFinished() {
  if (music) music->PlayBaseMusic(kBaseMusicFade);
  VPSequenceBigCoroutine::MarkFinished();
}

// Leaving the inner trigger only warns; the conversation goes on. It is the exit trigger that
// aborts.
void VPScriptedSequenceRezovudovsSpot::OnExitStartTrigger() {
  if (playbackState == PlaybackState::Playing) TryBark(leaveWarningBarkInstance);
}

// Ignored unless the sequence is playing, so passing through before or after it causes no bark or
// music change. The abort comes first, so the parting bark follows the end of the conversation.
void VPScriptedSequenceRezovudovsSpot::OnExitExitTrigger() {
  if (playbackState != PlaybackState::Playing) return;
  AbortSequence();
  TryBark(onLeaveBarkInstance);
  if (music) music->PlayBaseMusic(kBaseMusicFade);
}

// --- The lost prompt ---

VP_DESCRIBE(TopiaryLostSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(timeUntilTrigger, waltzSequence, crabDoor, preHeadsetConversation,
            insideHeadsetConversation, returnToHeadsetPrompt);
  VP_READOUT("ShouldStartLostSequence", self.ShouldStartLostSequence());
}

void TopiaryLostSequence::WhenStarted() { sceneStartTime = VPTimeInfo::Now(); }

// An open crab door rules the prompt out. Otherwise the time since the scene began must exceed
// timeUntilTrigger, measured to the waltz's last finish once it has been seen, and to now before
// that. With a start at 100 and a limit of 300, an unseen waltz gives true from just after 400; a
// waltz last finished at 350 gives 250, so false.
bool TopiaryLostSequence::ShouldStartLostSequence() const {
  if (crabDoor && crabDoor->IsDoorOpen()) return false;
  const float t = waltzSequence && waltzSequence->IsSeen() ? waltzSequence->TimeLastFinished()
                                                           : VPTimeInfo::Now();
  return t - sceneStartTime > timeUntilTrigger;
}

// Goes through three stages: a conversation until the headset is on, another inside it until that
// ends, then a prompt until the player is out. The first wait lasts as long as there is no
// headset, while the last one ends if the headset is gone.
Routine TopiaryLostSequence::SequenceBody() {
  co_yield Wait::NextFrame();
  const BeatInstancePtr pre = preHeadsetConversation ? preHeadsetConversation->Play(this) : nullptr;
  while (!Headset() || !Headset()->IsHeadsetOn()) co_yield Wait::NextFrame();
  if (pre && pre->IsActive()) pre->Stop();
  const BeatInstancePtr inside =
      insideHeadsetConversation ? insideHeadsetConversation->Play(this) : nullptr;
  while (inside && inside->IsActive()) co_yield Wait::NextFrame();

  // The inside conversation over, the prompt closes: once the player is back out of the headset.
  if (inside) inside->Stop();
  const BeatInstancePtr prompt =
      returnToHeadsetPrompt ? returnToHeadsetPrompt->Play(this) : nullptr;
  while (Headset() && Headset()->IsPlayerInside()) co_yield Wait::NextFrame();
  if (prompt && prompt->IsActive()) prompt->Stop();
  // Marked only here, at the end, unlike the maze and the frog: a run stopped earlier does not
  // reach this mark.
  MarkSeen();
}

}  // namespace vp
