/*
 * Stages a boss fight from first glimpse to aftermath. SequenceBody is one long coroutine that
 * starts a sparring loop on its own thread, waits for the doorsOpen and playerInRoom flags, lets
 * the sparring finish, and then repeats BoxingPattern until the boxer's state is defeated. Setup
 * swaps which NPC holds an identity in the directory and the body redirects a voice, so
 * CleanUpSequence has to undo both, whether the fight was won or cut short. A second, shorter
 * sequence closes the room's entrance, sends the roommates off and plays a conversation.
 */
#include "game/chapters/spa/gym/rezovudov_fight_sequence.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/gym/boxing_gloves.h"
#include "game/chapters/spa/gym/rezovudov_boxing_brain.h"
#include "game/chapters/spa/gym/rezovudov_upload_sequence.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/doors/door_animators.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

using Action = RezovudovBoxingBrain::RezovudovAction;

constexpr std::string_view kFogPostProcess = "ColorFogPostProcess";
constexpr float kFightMusicFade = 1.0f;

}  // namespace

VP_DESCRIBE(RezovudovFightSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(rezovudov, RezovudovNPC, punchingBag, RezovudovMoveToTransform, entrance, steamHazards,
            fightMusic, BoxingDing, DoorCloseEvent, cb_HallwayCB, cb_BeforeBattle,
            dg_prp_OutsideGym, defeatClip, firstPosAudio, _uploadSequence, spaSave, colors,
            curColor, restrictions);
  VP_FIELDS(rezovudovSeesPlayer, playerInRoom, doorsOpen, fogColorLerp);
  VP_OPERATIONS(OpenDoors, EnterRoom, BarkBeforeDead);
  // The fog change is a coroutine too, so the operation starts it on a thread and returns at once.
  VP_OPERATION_AS("IncreaseFogLevel", [](RezovudovFightSequence& fight, float amount, float time) {
    GlobalCoroutineContainer::AddThread(fight.IncreaseFogLevel(amount, time), fight);
  });
}

VP_DESCRIBE(RezovudovAfterFightSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DropDownGrate, weightRoomEntrance, conversation, music);
}

// --- Starting and ending ---

Ref<VPScriptedSequence> RezovudovFightSequence::ExecuteSequenceStart() {
  // The directory swap and the subtitles are set up before the base class starts the sequence, so
  // the body finds them in place.
  InitSequence();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void RezovudovFightSequence::InitSequence() {
  RegisterBoxingRezovudov();
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  Daverud = found;
  if (const Ref<SubtitleDisplayController> subtitles = SubtitleDisplayController::I) {
    subtitles->UnSuppressCharacterName(NpcIdentity::RezovudovASMR);
    subtitles->UnSuppressCharacterName(NpcIdentity::Diravadi);
  }
}

// Makes the boxing NPC the holder of the Diravadi identity and remembers the one it displaces. If
// the boxing NPC holds it already, nothing is remembered, so it is neither removed here nor put
// back as its own predecessor.
void RezovudovFightSequence::RegisterBoxingRezovudov() {
  if (rezovudov) {
    rezovudov->beforeDead.AddUnique(*this, &RezovudovFightSequence::BarkBeforeDead);
  }
  Ref<VPNpc> previous;
  VPDirectory::GetReference(NpcIdentity::Diravadi, previous);
  MechRezovudov = previous == RezovudovNPC ? nullptr : previous;
  if (MechRezovudov) VPDirectory::Deregister(NpcIdentity::Diravadi, MechRezovudov);
  if (RezovudovNPC) VPDirectory::Register(NpcIdentity::Diravadi, RezovudovNPC);
  registered = true;
}

// Undoes RegisterBoxingRezovudov in reverse: the boxing NPC gives up the identity before the
// earlier holder takes it again. The flag makes a second call, or one without a registration, do
// nothing.
void RezovudovFightSequence::UnregisterBoxingRezovudov() {
  if (!registered) return;
  registered = false;
  if (rezovudov) rezovudov->beforeDead.Remove(*this, &RezovudovFightSequence::BarkBeforeDead);
  if (RezovudovNPC) VPDirectory::Deregister(NpcIdentity::Diravadi, RezovudovNPC);
  if (MechRezovudov) VPDirectory::Register(NpcIdentity::Diravadi, MechRezovudov);
}

// The base class marks this sequence as finished before the upload sequence is asked to start.
void RezovudovFightSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  if (_uploadSequence) _uploadSequence->TryStartSequence(false);
}

void RezovudovFightSequence::CleanUpSequence() {
  // Only a won fight reaches the upload; an aborted one is fought again.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  if (ZoExtensions::IsNonNullAndRunningOrPaused(sparringRoutine)) sparringRoutine.Stop();
  // The voice may still be redirected if the sequence ends before the doors open. `rezovudovVoice`
  // is filled by SequenceBody, so when it is empty there is nothing to restore.
  if (rezovudovVoice && RezovudovNPC && RezovudovNPC->dialogueSource) {
    RezovudovNPC->dialogueSource->audioTarget = rezovudovVoice;
  }
  VPSequenceBigCoroutine::CleanUpSequence();
  UnregisterBoxingRezovudov();
}

// Answers the boxer's `beforeDead` event, which comes in the middle of a fight, so the line being
// spoken is stopped to make way for the defeat clip.
void RezovudovFightSequence::BarkBeforeDead() {
  if (!RezovudovNPC || !RezovudovNPC->dialogueSource || !defeatClip) return;
  RezovudovNPC->dialogueSource->StopCurrent();
  RezovudovNPC->dialogueSource->PlayDialogueImmediately(defeatClip, nullptr, true);
}

// `amount` is the level to reach, not a step to add. The fog level starts from its present value
// but the colour blend from 0: with the level at 0.5 and an amount of 1, halfway through they are
// 0.75 and 0.5.
Routine RezovudovFightSequence::IncreaseFogLevel(float amount, float time) {
  const Ref<SteamManager> steam = SteamManager::i;
  const float from = steam ? steam->fogLevelModifier : 0.0f;
  const Ref<RezovudovFightSequence> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, steam, from, amount](float t) {
        if (steam) steam->fogLevelModifier = Math::Lerp(from, amount, t);
        self->fogColorLerp = Math::Lerp(0.0f, amount, t);
      },
      time);
}

// Tints only the outside light, by the share IncreaseFogLevel has reached; at 0 the light stays as
// it was.
void RezovudovFightSequence::ColorFogPostProcess(EnvironmentProperties& /*inside*/,
                                                 EnvironmentProperties& outside) {
  if (curColor < 0 || curColor >= static_cast<int>(colors.size())) {
    Log::Warning("{}: colors has no entry {}", GetSceneObject()->GetPath(), curColor);
    return;
  }
  outside.sceneLightColor =
      Lerp(outside.sceneLightColor, colors[static_cast<size_t>(curColor)], fogColorLerp);
}

// --- The sparring ---

void RezovudovFightSequence::SetLookTarget(bool atMech) {
  if (!RezovudovNPC) return;
  const Ref<NpcAttentionController> attention =
      RezovudovNPC->GetSceneObject()->FindInChildren<NpcAttentionController>();
  if (!attention) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Asking for the mech when there is none clears the target, so he does not keep looking at an
  // old one.
  if (atMech && mech) {
    attention->SetTarget(VPSpatialTarget(mech->motionRoot));
  } else {
    attention->ClearTarget();
  }
}

// `rezovudov` must be set. The bag is made the punch target before the routine starts because each
// dodge turns him towards that target. The handle is kept so that SequenceBody can wait for the
// routine and CleanUpSequence can stop it.
void RezovudovFightSequence::StartSparring() {
  rezovudov->Initialize();
  if (rezovudov->boxingBrain && punchingBag) {
    rezovudov->boxingBrain->punchTarget = punchingBag->GetSceneObject();
  }
  sparringRoutine = GlobalCoroutineContainer::AddThread(RezovudovStartRoutine(), this);
}

Routine RezovudovFightSequence::RezovudovStartRoutine() {
  const Ref<SceneObject> bag = punchingBag ? punchingBag->GetSceneObject() : nullptr;
  const Ref<SmashObject> smash = bag ? bag->FindComponent<SmashObject>() : nullptr;
  for (;;) {
    // Read once per round, before the punch, so that the shatter is queued ahead of the blow and
    // the look at the mech follows that same blow. If the flag turns true during a dodge, one last
    // punch breaks the bag; if it turns true during a punch, the routine ends after that punch.
    const bool lastPunch = rezovudovSeesPlayer;
    if (lastPunch && smash) smash->QueueForShatter();
    co_yield rezovudov->PunchTarget(bag, true);
    if (lastPunch) {
      SetLookTarget(true);
      co_return;
    }
    if (rezovudovSeesPlayer) co_return;
    co_yield rezovudov->ExecuteAction(Action::dodge);
  }
}

// A missing vent is logged and skipped, so the fight goes on with fewer bursts.
void RezovudovFightSequence::FireVent(size_t index) {
  if (index >= steamHazards.size() || !steamHazards[index]) {
    Log::Warning("{}: steamHazards has no vent {}", GetSceneObject()->GetPath(), index);
    return;
  }
  steamHazards[index]->FireOneShot(k_ventBurst);
}

// --- The fight ---

Routine RezovudovFightSequence::SequenceBody() {
  StartSparring();
  const Ref<VPDialogueSource> voice = RezovudovNPC ? RezovudovNPC->dialogueSource : nullptr;
  // Until the doors open his voice comes from another audio target. The original is kept in a
  // member and not in a local, so that CleanUpSequence can also restore it.
  if (voice) {
    rezovudovVoice = voice->audioTarget;
    if (firstPosAudio) voice->audioTarget = firstPosAudio;
  }
  if (cb_HallwayCB) hallwayConversation = cb_HallwayCB->Play(this);
  TaskSystem::AddTask(AllTaksEnum::Wellness_Win_Rezovudov, Time::Now(), TaskSystem::kAppend);

  while (!doorsOpen) co_yield Wait::NextFrame();
  if (hallwayConversation && hallwayConversation->IsActive()) hallwayConversation->Stop();
  co_yield Wait::NextFrame();

  // His own audio target is back before any line inside the gym is played.
  if (voice) voice->audioTarget = rezovudovVoice;
  if (Daverud && Daverud->dialogueSource && dg_prp_OutsideGym) {
    co_yield Daverud->dialogueSource->PlayAndAwaitDialogue(dg_prp_OutsideGym);
  }

  while (!playerInRoom) co_yield Wait::NextFrame();
  if (entrance) entrance->Close();
  if (DoorCloseEvent) DoorCloseEvent->PlayOnSelf();
  // This is the signal the sparring routine checks; the body then waits for that routine to end,
  // so no punch or dodge overlaps the move that follows.
  rezovudovSeesPlayer = true;
  // Plays alongside the last punch, the move and the steam, and is waited for only before the
  // bell.
  if (cb_BeforeBattle) beforeBattleConversation = cb_BeforeBattle->Play(this);

  while (sparringRoutine.IsActive()) co_yield Wait::NextFrame();

  // He stops looking at the mech while he hops to his place and looks again once he is there.
  SetLookTarget(false);
  if (RezovudovMoveToTransform) {
    co_yield rezovudov->MoveToTarget(RezovudovMoveToTransform->GetPosition());
  }

  SetLookTarget(true);
  // Fires vents 0 and 1, then 2 and 3, and so on. The pause comes before each pair but the first
  // and lasts as long as a burst, so the pairs follow one another and nothing is waited for after
  // the last.
  for (size_t pair = 0; pair < k_ventCount; pair += 2) {
    if (pair > 0) co_yield Delay(k_ventBurst);
    FireVent(pair);
    FireVent(pair + 1);
  }

  while (beforeBattleConversation && beforeBattleConversation->IsActive()) {
    co_yield Wait::NextFrame();
  }

  SetLookTarget(false);
  if (BoxingDing) BoxingDing->PlayOnSelf();
  if (fightMusic) fightMusic->PlayMusic(kFightMusicFade);
  // Hiding ends with a landing on one of the fight's spots, so the first pattern starts from
  // there.
  co_yield rezovudov->ExecuteAction(Action::hide);
  // RegisterHit turns blows away while this is set, so it must be clear before the pattern loop,
  // or he could not be beaten.
  rezovudov->invincible = false;

  while (rezovudov->state != RezovudovBoxingBrain::State::defeated) co_yield BoxingPattern();

  // Reached only when the loop has seen the defeated state, so the task is completed and the level
  // moved on to the upload only after a win.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Wellness_Win_Rezovudov, Time::Now());
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kFogPostProcess);
  }
  if (SpaLevelController::i) {
    SpaLevelController::i->SetNewActiveSequence(SpaLevelController::Sequence::upload);
  }
}

// One round of the fight. The loop checks for defeat only between rounds, but once he is dead the
// remaining calls play no more moves; at most they start his defeat. A stun queued by a hit runs
// at the start of whichever call comes next.
Routine RezovudovFightSequence::BoxingPattern() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (rezovudov->boxingBrain) {
    // Sparring left the gloves aimed at the bag, so they are aimed at the mech's eye detector
    // here, and again each round in case the mech has changed.
    rezovudov->boxingBrain->SetTarget(
        mech && mech->eyeHitDetector ? mech->eyeHitDetector->GetSceneObject() : nullptr);
  }
  // Comes first because it picks the spot to which both punches hop back after the dodge.
  co_yield rezovudov->ExecuteAction(Action::moveRandom);
  co_yield rezovudov->ExecuteAction(Action::dodge);
  co_yield rezovudov->ExecuteAction(Action::punchTwice);
  co_yield rezovudov->ExecuteAction(Action::dodge);
}

// --- After the fight ---

Ref<VPNpc> RezovudovAfterFightSequence::daverud() const {
  // Null when no level controller exists, so callers have to check.
  return SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
}

// Each link from the mech to the extinguisher may be absent, and the result is then null.
Ref<FireExtinguisher> RezovudovAfterFightSequence::extinguisher() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->propManager ? mech->propManager->fireExtinguisher : nullptr;
}

// The conversation is awaited, so the sequence lasts as long as it does; without one it ends right
// after the roommates are sent off.
Routine RezovudovAfterFightSequence::SequenceBody() {
  if (DropDownGrate) DropDownGrate->SetActive(false);
  co_yield Wait::NextFrame();
  if (weightRoomEntrance) weightRoomEntrance->Close();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
  if (conversation) co_yield conversation->PlayAndAwait(this);
}

}  // namespace vp
