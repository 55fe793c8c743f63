/*
 * Runs two scripted beats of the climb as coroutines. The croquet ties dialogue actions to
 * roommate walks and to the mech's breakdown, plays its conversation, and then waits until the
 * save data records the fourth flashback as completed. The rest stop walks Vudav to the shoulder,
 * swaps the music for his song and brings it back. Both change state outside themselves, such as
 * ability restrictions, forced autochoreography and the ban on combat music, and CleanUpSequence
 * undoes it. Each beat also has a routine that can run on after the beat has finished, so the
 * clean-up and that routine must agree on who puts what back.
 */
#include "game/chapters/endgame/climb/climb_interior_sequences.h"

#include <cmath>
#include <numbers>

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/climb/climb_crew.h"
#include "game/chapters/endgame/climb/upward_ho_level_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/batteries/battery_manager.h"

namespace vp {

namespace {

using Climb::CutToDataBody;
using Climb::RoommateNpc;

constexpr float kMusicFadeOut = 1.0f;  // seconds
constexpr float kCombatFadeOut = 4.0f;
constexpr float kMusicBackFade = 0.2f;
constexpr float kAfterSong = 1.0f;
constexpr float kLookBob = 0.2f;  // metres either way
// Larger than the bob, so the gaze never dips below the keyboard.
constexpr float kLookLift = 0.25f;

void SendAllToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

void SetForcedAutochoreography(bool forced) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(forced);
  }
}

// A missing record counts as not completed, so the croquet goes ahead and waits for one that says
// otherwise.
bool Flashback4Completed() {
  return VPGameData::ZOZIVOFLASHBACKDATA && VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed;
}

}  // namespace

// --- The croquet ---

const VPCustomDialogueActionHandle VPScriptedSequenceCroquet::cda_BreakDown("restB_BreakDown",
                                                                            "Breaks down Mech");
const VPCustomDialogueActionHandle VPScriptedSequenceCroquet::cda_GoUpstairs("prp_goUpstairs",
                                                                             "Goes upstairs");
const VPCustomDialogueActionHandle VPScriptedSequenceCroquet::cda_GoLab("bush_goLab", "Goes lab");
const VPCustomDialogueActionHandle VPScriptedSequenceCroquet::cda_GoZozivo("zodida_goZozivo",
                                                                           "Goes near Zozivo");

VP_DESCRIBE(VPScriptedSequenceCroquet, VPSequenceBigCoroutine) {
  VP_FIELDS(controller, startConversation, vudavUpstairsTarget, bushTarget, ZodidaTarget);
  VP_OPERATIONS(StartZozivo, EnableServerRoomFire);
}

// Mech damage is refused for as long as this beat stands as a restricter, whatever else is going
// on.
bool VPScriptedSequenceCroquet::IsPermitted(VPRestrictableAbility ability) const {
  using enum VPRestrictableAbility;
  if (ability == TakeMechDamage) return false;
  return !(IsMechMovement(ability) && mechBroken);
}

// Called with false from the body, the clean-up and the destructor hook alike, often when no
// restriction was ever set, so withdrawing must stay allowed at any time.
void VPScriptedSequenceCroquet::SetRestricting(bool restricting) {
  VPAbilityPermission::Instance().SetRestricter(this, restricting);
}

Routine VPScriptedSequenceCroquet::SequenceBody() {
  // With the flashback already behind the player there is nothing to lead up to, so the beat ends
  // before it subscribes to anything or moves anyone.
  if (Flashback4Completed()) co_return;
  // The work is copied into the handler, because the handler is called long after this helper has
  // returned.
  const auto on = [this](const VPCustomDialogueActionHandle& action, std::function<void()> work) {
    dgSubscriptions.AddGlobalSubscription(action, false,
                                          [work](const VPDialogueAction&) { work(); });
  };
  // All four actions are tied before the conversation starts, since an action that fires with no
  // handler in place would be lost. The conversation thus decides when each roommate leaves and
  // when the mech breaks down.
  on(cda_BreakDown, [this] { EnableServerRoomFire(); });
  on(cda_GoUpstairs, [this] { Climb::SendRoommate(Roommate::Daverud, vudavUpstairsTarget); });
  on(cda_GoLab, [this] { Climb::SendRoommate(Roommate::Vuzi, bushTarget); });
  on(cda_GoZozivo, [this] { Climb::SendRoommate(Roommate::Zodida, ZodidaTarget); });
  // CleanUpSequence turns this off again, also when the beat is aborted half-way.
  SetForcedAutochoreography(true);
  if (startConversation) co_yield startConversation->PlayAndAwait(this, nullptr, false, true);

  // The wait below polls the save data and not the controller, so it also ends when StartZozivo
  // was what set the flashback off.
  if (controller) controller->TryStartZozivoFlashbackSequence4();
  while (!Flashback4Completed()) co_yield Wait::NextFrame();
  // Mech damage is allowed again as soon as the flashback is over, without waiting for the
  // clean-up.
  SetRestricting(false);
  SendAllToControlPanel();
}

void VPScriptedSequenceCroquet::StartZozivo() {
  if (controller) controller->TryStartZozivoFlashbackSequence4();
}

void VPScriptedSequenceCroquet::EnableServerRoomFire() {
  // Started in the global container and not awaited by the body, so the conversation goes on while
  // the breakdown waits for the mech to land.
  GlobalCoroutineContainer::AddThread(C_BreakDown(), this);
}

// The order matters: power goes first, then damage is refused, then the routine waits until the
// mech is on the ground before it takes the player out and breaks the mech down. A mech in the air
// would otherwise lose its driver in mid-jump. With no mech the wait is skipped.
Routine VPScriptedSequenceCroquet::C_BreakDown() {
  if (BatteryManager::instance) BatteryManager::instance->KillPower();
  // The routine may first run after this beat has ended (an abort in the frame it was called);
  // a restricter left then would refuse the mech's damage for good.
  if (playbackState != PlaybackState::FinishedSuccess && playbackState != PlaybackState::Aborted) {
    SetRestricting(true);
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  while (mech && mech->locomotion && mech->locomotion->IsAirbone()) co_yield Wait::NextFrame();
  CutToDataBody();
  if (BatteryManager::instance) BatteryManager::instance->BreakDownForClimb();
}

void VPScriptedSequenceCroquet::CleanUpSequence() {
  SetForcedAutochoreography(false);
  SetRestricting(false);
  SendAllToControlPanel();
  VPSequenceBigCoroutine::CleanUpSequence();
}

void VPScriptedSequenceCroquet::WhenDestroyed() {
  // The permission object is shared and outlives this beat; a restricter left in it would refer to
  // a destroyed object.
  SetRestricting(false);
  VPSequenceBigCoroutine::WhenDestroyed();
}

// --- The rest stop ---

VP_DESCRIBE(VPScriptedSequenceRestStopBAscentTransition, VPSequenceBigCoroutine) {
  VP_FIELDS(exitAnnouncementBark, song, shoulderTarget, keyboard, lookKeyboardTarget, songBpm);
  VP_READOUT("InSequence", self.inSequence);
}

Ref<VPScriptedSequence> VPScriptedSequenceRestStopBAscentTransition::ExecuteSequenceStart() {
  // Shown before the body runs, so the keyboard already stands there while Vudav is walking
  // towards it.
  if (keyboard) keyboard->SetActive(true);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// The quarter-turn shift makes this a cosine, so the song's first moment is a peak. At 112 beats a
// minute a beat lasts about 0.536 s, and the low point comes about 0.268 s after each peak.
float VPScriptedSequenceRestStopBAscentTransition::GetBpmSinT() const {
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  return std::sin(kTau * songBpm / 60.0f * (VPTimeInfo::Now() - songStartedTs) +
                  std::numbers::pi_v<float> / 2.0f);
}

VPSpatialTarget VPScriptedSequenceRestStopBAscentTransition::GetDaverudDuringSongLookTarget() {
  return VPSpatialTarget(
      [this]() -> VPTransform {
        if (!lookKeyboardTarget) return VPTransform::Identity();
        const VPTransform keyboardPose(*lookKeyboardTarget);
        return {keyboardPose.position + Vec3::Up() * (kLookBob * GetBpmSinT() + kLookLift),
                keyboardPose.rotation};
      },
      this);
}

Routine VPScriptedSequenceRestStopBAscentTransition::SequenceBody() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->SetCombatMusicAllowed(false);
  // Not awaited as a child: the song marks the beat finished, which stops the body, and goes on to
  // put the keyboard away once Vudav is back.
  songRoutine = Run(C_Song());
  while (songRoutine.IsActive()) co_yield Wait::NextFrame();
}

// The whole visit in order: announce, walk, fade the music, play, send Vudav back, restore the
// music, finish the beat, and only then hide the keyboard. inSequence is true up to the finish and
// keeps the ascent characters silent.
Routine VPScriptedSequenceRestStopBAscentTransition::C_Song() {
  inSequence = true;
  if (exitAnnouncementBark) {
    if (const BarkInstancePtr bark = exitAnnouncementBark->MakeInstance()) {
      bark->TryInterrupt(false, false, false);
    }
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->shoulderDoor) mech->shoulderDoor->SwitchOpenIfNeeded();
  const Ref<VPNpc> vudav = RoommateNpc(Roommate::Daverud);
  bool reached = false;
  if (vudav && vudav->locomotion && shoulderTarget) {
    vudav->locomotion->AssignMovementTask(VPSpatialTarget(shoulderTarget), true,
                                          [&reached](bool) { reached = true; });
  } else {
    // With nobody to walk or nowhere to go, the arrival counts as done and the song plays all the
    // same.
    reached = true;
  }
  while (!reached) co_yield Wait::NextFrame();

  const Ref<VPMusicManager> music = VPMusicManager::Find();
  // Read before the music is stopped, so there is something to return to after the song.
  const Ref<VPAudioEvent> previousMusic = music ? music->GetCurrentMusicEvent() : nullptr;
  if (music) {
    music->StopMusic(kMusicFadeOut);
    music->StopAllCombatMusic(kCombatFadeOut, false);
  }
  // Set before the look target, whose bob is measured from this time. No yield lies between here
  // and the start of the song, so gaze and song begin in the same frame.
  songStartedTs = VPTimeInfo::Now();
  if (vudav && vudav->locomotion && vudav->locomotion->GetLookAt()) {
    vudav->locomotion->GetLookAt()->SetTarget(GetDaverudDuringSongLookTarget(), false);
  }
  const Ref<VPAudio::VPAudioEmitter> emitter = this->song ? this->song->PlayOnSelf() : nullptr;
  while (emitter && emitter->IsPlaying()) co_yield Wait::NextFrame();

  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    // Vudav turns back as soon as the song ends, one second before the music returns.
    roommates->SendRoommateToControlPanel(Roommate::Daverud, true);
  }
  co_yield Delay(kAfterSong);
  // If no music was playing when the song began, the silence is kept.
  if (music && previousMusic) music->PlayMusic(previousMusic, kMusicBackFade);
  MarkFinished();
  // From here the character beats may speak again, though Vudav may still be on his way.
  inSequence = false;
  while (vudav && vudav->locomotion && vudav->locomotion->HasTask()) co_yield Wait::NextFrame();
  if (keyboard) keyboard->SetActive(false);
}

void VPScriptedSequenceRestStopBAscentTransition::CleanUpSequence() {
  // Lifts the ban set at the top of SequenceBody, whether the beat finished or was aborted.
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->SetCombatMusicAllowed(true);
  // Only a beat that played out lets the song routine finish; an aborted one ends it here.
  if (playbackState == PlaybackState::Aborted && songRoutine.IsActive()) {
    songRoutine.Stop();
    // The same closing steps as at the end of C_Song, which a stopped routine no longer reaches.
    inSequence = false;
    if (keyboard) keyboard->SetActive(false);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
