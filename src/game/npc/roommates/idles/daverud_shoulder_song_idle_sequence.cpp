/*
 * Plays Daverud's song as one coroutine: he walks to the balcony, waits until it is no longer
 * culled, plays, lingers and comes back. C_PlaySong advances songPhase and its two timestamps,
 * from which the look target and the environment post-process work out the bobbing gaze and the
 * colour blend. The keyboard, the post-process and the ban on combat music are set up at the start
 * and undone in CleanUpSequence. ShoulderSongStarter decides from the brain's state and a cooldown
 * whether the song may be asked for.
 */
#include "game/npc/roommates/idles/daverud_shoulder_song_idle_sequence.h"

#include <numbers>

#include "engine/physics/joints.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

// Part of the key under which the post-process is added and later removed, so both calls must use
// the same name.
constexpr char kPostProcessName[] = "Shoulder song";

// In seconds.
constexpr float kWalkBeforeDoorOpens = 5.0f;
constexpr float kLookDuration = 4.0f;
constexpr float kWaitForDoor = 1.0f;
constexpr float kSlowFade = 12.0f;
constexpr float kQuickFade = 8.0f;

constexpr float kInsideBlendShare = 0.6f;
// Of his gaze above the keyboard, in metres.
constexpr float kBobAmplitude = 0.2f;
constexpr float kBobHeight = 0.25f;

VPMech& Mech() { return *VPPlayerGlobals::Mech; }

}  // namespace

VP_DESCRIBE(DaverudShoulderSongIdleSequence, RoommateIdleSequenceBase) {
  VP_FIELDS(waitForPlayerDuration, minMilestone, maxMilestone, sfx_song, standLocator,
            lookOffBalconyLocator, keyboard, lookKeyboardTarget, songEnviroProps, introDuration,
            songBpm, bpmBlendContribution, maxPropsBlend, bpmBlendExponent);
}

void DaverudShoulderSongIdleSequence::WhenStarted() {
  RoommateIdleSequenceBase::WhenStarted();
  Mech().staticMechInterior->AddRenderers(*keyboard, true);
}

bool DaverudShoulderSongIdleSequence::ArePrerequisitesMet() {
  const VPMilestone latest = VPGameData::MILESTONES->LatestMilestone;
  // Both ends count, so an equal minimum and maximum allow exactly one milestone.
  return minMilestone <= latest && latest <= maxMilestone &&
         RoommateIdleSequenceBase::ArePrerequisitesMet();
}

Ref<VPScriptedSequence> DaverudShoulderSongIdleSequence::ExecuteSequenceStart() {
  RoommateIdleSequenceBase::ExecuteSequenceStart();
  // May come out empty, in which case C_PlaySong plays the song from the NPC's own transform.
  daverud = npc.As<DaverudNpc>();
  keyboard->SetActive(true);
  VPRoomManager::GetInstance()->AddPostProcessToStack(
      *this, kPostProcessName,
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        ApplyEnviroPropsProcessing(inside, outside);
      },
      0);
  // An earlier play leaves another phase behind. Without this reset, GetRamp would go on from the
  // old timestamps and C_PlaySong would never enter Playing.
  songPhase = SongPhase::NotStarted;
  sequenceRoutine = GlobalCoroutineContainer::AddThread(C_Body(), this);
  return this;
}

Routine DaverudShoulderSongIdleSequence::C_Body() {
  VPMusicManager::Find()->SetCombatMusicAllowed(false);
  if (teleportForNextPlay) {
    roommate->TeleportBehindClosestDoorToLocation(standLocator->GetPosition(), true);
  }
  const auto hasArrived = StartWalk(standLocator);
  TryAnnounceExit(standLocator->GetPosition());
  co_yield WaitFor(kWalkBeforeDoorOpens);
  // Opened a fixed time into the walk, whether or not he has arrived.
  Mech().shoulderDoor->SwitchOpenIfNeeded();
  while (!*hasArrived) co_yield Wait::NextFrame();

  while (Mech().ShoulderBalconyRoom->currentLOD == VPRoomLODs::Culled) {
    // The clock has run since the start of the sequence, so the walk uses up part of the limit:
    // with 120 seconds and a walk of 30, he waits about 90 more.
    if (GetSessionTime() > waitForPlayerDuration) {
      AbortSequence();
      co_return;
    }
    co_yield Wait::NextFrame();
  }

  // The target computes its pose when asked, so setting it once before the song is enough for the
  // bobbing to begin with the beat.
  LookAt(GetDaverudDuringSongLookTarget());
  co_yield WaitFor(kLookDuration);
  co_yield C_PlaySong();
  co_yield C_Linger();

  Mech().shoulderDoor->SwitchOpenIfNeeded();
  co_yield WaitFor(kWaitForDoor);
  co_yield C_ComeBack();
  keyboard->SetActive(false);
  MarkFinished();
}

Routine DaverudShoulderSongIdleSequence::C_PlaySong() {
  const Ref<Transform> neck =
      daverud ? daverud->GetDaverudLocomotion()->owlNeckJoint->GetTransform() : npc->GetTransform();
  songEmitter = sfx_song->PlayEvent(neck);
  const float beatBeginsTs = VPTimeInfo::Now() + introDuration;
  while (songEmitter && songEmitter->IsPlayingOrPaused()) {
    // If the event starts at 100 seconds with an intro of 7.941, the first frame after 107.941
    // switches to Playing. That frame's time becomes the zero point of both the beat and the
    // fade-in.
    if (songPhase == SongPhase::NotStarted && VPTimeInfo::Now() > beatBeginsTs) {
      songPhase = SongPhase::Playing;
      songStartedTs = VPTimeInfo::Now();
    }
    co_yield Wait::NextFrame();
  }
  songPhase = SongPhase::Finished;
  songEndedTs = VPTimeInfo::Now();
  songEmitter = nullptr;
}

Routine DaverudShoulderSongIdleSequence::C_Linger() {
  LookAt(lookOffBalconyLocator);
  co_yield WaitFor(kLookDuration);
  // If the player is in another room, he keeps looking off the balcony for the second wait as
  // well.
  if (VPRoomManager::GetInstance()->currentInsideRoom == Mech().ShoulderBalconyRoom) {
    LookAt(VPCameraAccess::Get().GetDataBodyHeadTransform());
  }
  co_yield WaitFor(kLookDuration);
}

// A cosine despite the name, so that it peaks on the beat. At 112 beats per minute a beat lasts
// about 0.536 seconds: the value is 1 at the start, -1 after 0.268 seconds and 1 again at 0.536.
float DaverudShoulderSongIdleSequence::GetBpmSinT() const {
  const float beats = songBpm / 60.0f * (VPTimeInfo::Now() - songStartedTs);
  return std::cos(2.0f * std::numbers::pi_v<float> * beats);
}

VPSpatialTarget DaverudShoulderSongIdleSequence::GetDaverudDuringSongLookTarget() {
  const auto pose = [this] {
    // While the song plays, the lift runs from 0.05 to 0.45 metres, so the gaze stays above the
    // target. In the other phases it rests on the target itself.
    const float lift =
        songPhase == SongPhase::Playing ? GetBpmSinT() * kBobAmplitude + kBobHeight : 0.0f;
    return VPTransform(lookKeyboardTarget->GetPosition() + Vec3::Up() * lift,
                       lookKeyboardTarget->GetRotation());
  };
  return VPSpatialTarget(std::function<VPTransform()>(pose), this);
}

// With a fadeIn of 12, the ramp is at 0.25 three seconds after the first beat. With a fadeOut of
// 8, it is at 0.75 two seconds after the end.
float DaverudShoulderSongIdleSequence::GetRamp(float fadeIn, float fadeOut) const {
  switch (songPhase) {
    case SongPhase::Playing:
      return Math::InverseLerp(songStartedTs, songStartedTs + fadeIn, VPTimeInfo::Now());
    case SongPhase::Finished:
      return 1.0f - Math::InverseLerp(songEndedTs, songEndedTs + fadeOut, VPTimeInfo::Now());
    case SongPhase::NotStarted:
      break;
  }
  return 0.0f;
}

void DaverudShoulderSongIdleSequence::ApplyEnviroPropsProcessing(
    EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps) const {
  // Mapping -1..1 to 0..1 comes first, because std::pow gives NaN for a negative base with a
  // fractional exponent. The pulse goes on during the fade-out, since GetBpmSinT does not look at
  // the phase.
  const float beat = std::pow(Math::InverseLerp(-1.0f, 1.0f, GetBpmSinT()), bpmBlendExponent);
  // With a contribution of 0.15, a maximum of 0.8 and full visibility, the strength is 0.8 on the
  // beat and 0.85 * 0.8 = 0.68 between beats.
  const float strength = Math::Lerp(1.0f - bpmBlendContribution, 1.0f, beat) * maxPropsBlend *
                         Mech().ShoulderBalconyRoom->OverallVisibility;
  // The fades are crossed: outside colours come slowly and go quickly, while inside ones come
  // quickly, go slowly and reach only 0.6 of the strength.
  outsideProps.BlendColorsOnly(outsideProps, songEnviroProps,
                               GetRamp(kSlowFade, kQuickFade) * strength);
  insideProps.BlendColorsOnly(insideProps, songEnviroProps,
                              GetRamp(kQuickFade, kSlowFade) * strength * kInsideBlendShare);
}

void DaverudShoulderSongIdleSequence::CleanUpSequence() {
  RoommateIdleSequenceBase::CleanUpSequence();
  teleportForNextPlay = false;
  keyboard->SetActive(false);
  sequenceRoutine.StopIfActive();
  // The routine only watches the emitter, so stopping the routine alone would not silence the
  // song.
  songEmitter.Stop();
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kPostProcessName);
  // Lifts the ban that C_Body sets as its first step; without this it would outlast the sequence.
  VPMusicManager::Find()->SetCombatMusicAllowed(true);
}

VP_DESCRIBE(ShoulderSongStarter, Component) {
  VP_FIELDS(daverudBrain);
  VP_OPERATIONS(TryStartShoulderSong);
}

bool ShoulderSongStarter::CanPlaySongAgain() const {
  return daverudBrain && VPTimeInfo::Now() - daverudBrain->GetLastPlaySongTs() > k_songCooldown;
}

void ShoulderSongStarter::TryStartShoulderSong() {
  // Both answers are worked out before anything returns, so that the log line can report the two
  // together.
  const bool canPlayAgain = CanPlaySongAgain();
  const bool canIdle = daverudBrain && daverudBrain->HasWoken() && daverudBrain->CanPlayIdles();
  Log::Info("trying to start song + can play again: {}can play idles: {}",
            canPlayAgain ? "True" : "False", canIdle ? "True" : "False");
  if (!canPlayAgain || !canIdle) return;

  if (daverudBrain->IsPlayingIdleSequence()) {
    // A song already under way is left to play on; a different idle makes room for it.
    if (daverudBrain->LastIdleWasSong()) return;
    daverudBrain->AbortOrUnscheduleIdleSequence();
  }
  daverudBrain->PlayIdleSongSequence();
}

}  // namespace vp
