/*
 * Stages the meeting with Zodida from the start trigger until the mech stands at the tube.
 * ExecuteSequenceStart readies the bath, music and whispers; the body then plays the welcome and
 * each conversation in turn, marks her as met and moves the mech. Beside it run a routine that
 * whispers about the scrubbing, handlers for dialogue actions in the lines, and listeners for what
 * the player does to her and the brush. All whispers pass through one gate that keeps them from
 * talking over each other or over her. CleanUpSequence undoes locks, restrictions and listeners
 * wherever the body stopped, and an abort before the meeting is done arms the start trigger again.
 */
#include "game/chapters/redlight/compound/meeting_zodida_sequence.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/redlight/compound/bouncers_manager.h"
#include "game/chapters/redlight/compound/lerping_colors.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/compound/zodida_brush.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/chapters/redlight/compound/zodida_goo.h"
#include "game/chapters/redlight/quests/rld_tube_entrance.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/npc_voice_passthrough.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

VP_DESCRIBE(MeetingZodidaSequence::ZodidaConvo) { VP_FIELDS(Conversation, CanAsmr); }

VP_DESCRIBE(MeetingZodidaSequence, RLDZodidaCompoundSequence) {
  VP_FIELDS(_tubeEntrance, _bouncersManager, _zodidaNpcPassthrough, asmrZodida, musicZodida,
            _abilities, restrictions, zodidaController, zodidaBrush, zodidaGooSpawner, roomColor,
            splash);
  VP_FIELDS(welcomeZodida, _zodidaConvos, _barksScrub, _onHitBark, _onBlowingZodida,
            scrubbingBarkAfterSeconds, timerBlow, szaduzoTube, loofaGoal, szaduzos,
            postMeetingBarkTriggers, fannyPackHologram, OnCompleteSequence);
  VP_OPERATIONS(TaserNow, Giveloofa, HandleFannyOnOff, ZozivoStartsBark, WasPunchedByPlugGun,
                ScrubGrabbed, ScrubDropped);
  VP_READOUT("hasWhispered", self.currentDialogueInstance != nullptr);
  VP_READOUT("blowCounter", self.blowCounter);
}

namespace {

using Ability = VPRestrictableAbility;
using Tasks = AllTaksEnum;

const VPCustomDialogueActionHandle cda_ZozivoInterrupt("RLDNPC_ZozivoInterrupt",
                                                       "Zozivo Bark/Interrupt From Vent",
                                                       FloatCdaArg("Seconds To Hold in Vent"));
const VPCustomDialogueActionHandle cda_ZodidaTaser("RLDNPC_ZodidaTaser",
                                                   "This makes zodida do a whisper");
const VPCustomDialogueActionHandle cda_Loofa("MAD_Loofa", "Zodida GivesLoofa");
const VPCustomDialogueActionHandle cda_FannyOn("MAD_FannyOn", "Turning FannyOnOff",
                                               BoolCdaArg("Turn OnOff"));

/// The actions that only set one of her animator's triggers, each heard once.
struct AnimationAction {
  VPCustomDialogueActionHandle handle;
  const char* trigger;
};
// The two names in a row need not match: MAD_ShowLaze sets ShowLazer. Each trigger goes unchanged
// to ZodidaAnimations, so a trigger renamed here must be renamed in her animator too.
const AnimationAction kAnimationActions[] = {
    {{"MAD_Welcome", "Zodida Welcomes Player"}, "Welcome"},
    {{"MAD_NoSplash", "Zodida No Splash Idle"}, "NoSplash"},
    {{"MAD_ScratchBack", "Zodida ScratchBack Line"}, "ScratchBack"},
    {{"MAD_Splash", "Zodida Splashes Idle"}, "Splash"},
    {{"MAD_Idle3", "Zodida Idle3"}, "Idle3"},
    {{"MAD_ShowLaze", "Zodida Lazer"}, "ShowLazer"},
    {{"MAD_IdleLazer", "Zodida IdleLazer"}, "IdleLazer"},
    {{"MAD_Idle2", "Zodida Idle2"}, "Idle2"},
    {{"MAD_Curious", "Zodida Curious Idle"}, "Curious"},
    {{"MAD_Cudious2", "Zodida Curious Idle 2"}, "Curious2"},
    {{"MAD_Idle4", "Zodida Idle4"}, "Idle4"},
    {{"MAD_Bye", "Zodida Bye"}, "Bye"},
};

constexpr float kTaserSeconds = 38.0f;
constexpr float kAfterWelcome = 2.0f;  // seconds
constexpr float kMoveToTubeSeconds = 3.0f;
constexpr float kMusicFadeIn = 3.0f;       // seconds
constexpr float kMusicFadeOut = 5.0f;      // seconds
constexpr float kBeforeDeregister = 6.0f;  // seconds
constexpr float kCutSettle = 0.3f;         // seconds after the cut to the data body
constexpr float kBrushFloatSeconds = 1.0f;
constexpr int kSplashParticles = 6;
constexpr float kRegurgitatedWindow = 1.5f;  // seconds
constexpr float kHitChanceRegurgitated = 0.4f;
constexpr float kHitChance = 0.5f;
constexpr float kPunchChance = 0.3f;
// Set by the first grab of the brush and lifted after the move to the tube, or by CleanUpSequence.
constexpr Ability kGrabRestrictions[] = {Ability::ChangeToolLeft, Ability::ClawDropObject};

// An NPC that is missing or has no dialogue source counts as silent.
bool IsSpeaking(const Ref<VPNpc>& npc) {
  return npc && npc->dialogueSource && npc->dialogueSource->IsPlaying();
}

Ref<MechLocomotion> Locomotion() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->locomotion : nullptr;
}

}  // namespace

// --- Arming and starting ---

void MeetingZodidaSequence::OnInitalized() {
  if (postMeetingBarkTriggers) postMeetingBarkTriggers->SetActive(false);
  if (Controller()->HasMetZodida()) {
    if (_startSequenceTrigger) _startSequenceTrigger->GetSceneObject()->SetActive(false);
    return;
  }
  // The tube is locked only while the meeting runs, so it starts open.
  SetTubeLocked(false);
  if (_startSequenceTrigger) {
    _startSequenceTrigger->GetSceneObject()->SetActive(true);
    _startSequenceTrigger->OnPlayerEnter.AddUnique(*this,
                                                   &MeetingZodidaSequence::OnMechEnterTrigger);
  }
}

Ref<VPScriptedSequence> MeetingZodidaSequence::ExecuteSequenceStart() {
  // Found before the body runs, because the whisper gate asks this NPC whether she is speaking.
  zodidaBath = _zodidaNpcPassthrough ? _zodidaNpcPassthrough->FindComponent<VPNpc>() : nullptr;
  Controller()->RegisterAndActivateCompoundZodida();
  if (roomColor) roomColor->StartLerpingColor();
  if (zodidaGooSpawner) {
    zodidaGooSpawner->GetSceneObject()->SetActive(true);
    zodidaGooSpawner->InitiateGooSpawner();
  }
  if (zodidaBrush) zodidaBrush->GetSceneObject()->SetActive(true);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && musicZodida) {
    music->PlayMusic(musicZodida, kMusicFadeIn);
  }
  // Bound to the whispering voice's own dialogue source, unlike the actions in
  // RegisterSubscriptions, which are heard from anywhere.
  if (asmrZodida && asmrZodida->dialogueSource) {
    dgSubscriptions.AddSubscription(cda_ZodidaTaser, asmrZodida->dialogueSource, false,
                                    [this](const VPDialogueAction&) { TaserNow(); });
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  _mechMotionRoot = mech ? mech->motionRoot : nullptr;
  blowCounter = timerBlow;
  // Emptied first, as a meeting that starts again after an abort would otherwise add a second set
  // behind the first.
  scrubBarkInstances.clear();
  for (const Ref<VPBarkContainer>& container : _barksScrub) {
    // A missing container still takes a slot, since the scrub state is used directly as the index
    // into this list.
    scrubBarkInstances.push_back(container ? container->MakeInstance() : nullptr);
  }
  return RLDZodidaCompoundSequence::ExecuteSequenceStart();
}

// --- The meeting ---

Routine MeetingZodidaSequence::SequenceBody() {
  timer = 0.0f;
  lastScrubState = static_cast<int>(ZodidaBrush::ScrubState::None);
  // With no active conversation the whisper gate refuses everything, so nobody whispers during the
  // welcome.
  _activeZodidaConvo = nullptr;
  // Runs alongside the body and never ends by itself; the handle is kept so that it can be
  // stopped.
  scrubRoutine = Run(C_ScrubRoutine());
  SetupRat();
  RegisterSubscriptions();
  SetRestricted(true);
  SubcribeListeners();
  if (_startSequenceTrigger) _startSequenceTrigger->GetSceneObject()->SetActive(false);
  SetTubeLocked(true);
  co_yield Converse(welcomeZodida);

  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Speak_with_Zodida, Time::Now());
  TaskSystem::TaskWasCompleted(Tasks::RLD_Sneak_into_the_Compound, Time::Now());
  co_yield Delay(kAfterWelcome);

  for (const ZodidaConvo& convo : _zodidaConvos) {
    // Points into _zodidaConvos, so that list must not change while the meeting runs. The whisper
    // gate reads CanAsmr through it.
    _activeZodidaConvo = &convo;
    co_yield Converse(convo.Conversation);
    for (const Ref<MechSzaduzo>& szaduzo : szaduzos) {
      // They are gone after the first conversation; later rounds find them already off.
      if (szaduzo) szaduzo->GetSceneObject()->SetActive(false);
    }
  }

  // From here on an abort counts as a finished meeting: AbortSequence sees the flag and does not
  // arm the trigger again.
  Controller()->SetHasMetZodida(true);
  SetTubeLocked(false);
  // Needed here because the manager's own reaction to the meeting changes its conversations but
  // not the entrance.
  if (_bouncersManager) _bouncersManager->SetPassable(true);
  if (_zodidaNpcPassthrough) _zodidaNpcPassthrough->ClearAsNpc({NpcIdentity::Zodida});
  // Whispers and reactions end before the mech is moved, so nothing the player does on the way
  // sets one off.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(scrubRoutine)) scrubRoutine.Stop();
  UnSubscribeListeners();
  // Kept in a member so that CleanUpSequence can tell whether the move was interrupted and give
  // control back.
  moveRoutine = Run(MovePlayerNow(kMoveToTubeSeconds));
  co_yield moveRoutine;

  if (restrictions) {
    // These include ClawDropObject, so they are lifted before the brush is dropped. The drop in
    // turn comes before the brush's object is switched off, while the claw may still hold it.
    restrictions->RemoveRestrictions(kGrabRestrictions);
  }
  if (zodidaBrush) {
    if (const Ref<VPObject> brush = zodidaBrush->FindComponent<VPObject>()) brush->DropMe();
  }
  // Set by MovePlayerNow, which leaves it on so that the perspective stays put until the brush is
  // gone.
  if (restrictions) restrictions->RemoveRestriction(Ability::SwapPerspective);
  if (zodidaBrush) zodidaBrush->GetSceneObject()->SetActive(false);
  if (postMeetingBarkTriggers) postMeetingBarkTriggers->SetActive(true);
  if (musicZodida) musicZodida->Stop(kMusicFadeOut);
  // Longer than the five-second music fade, so the fade is over before Zodida is deregistered.
  co_yield Delay(kBeforeDeregister);

  Controller()->DeRegisterZodida();
  OnCompleteSequence.Raise();
}

Routine MeetingZodidaSequence::Converse(Ref<VPConversationBeatData> conversation) {
  // A missing conversation is skipped at once and the meeting goes on with the next.
  if (!conversation) co_return;
  // Held in a member so that CleanUpSequence can stop a conversation that is still playing.
  activeConversation = conversation->Play(this);
  while (activeConversation->IsActive()) co_yield Wait::NextFrame();
}

void MeetingZodidaSequence::CleanUpSequence() {
  if (activeConversation && activeConversation->IsActive()) activeConversation->Stop();
  if (fannyPackHologram && fannyPackHologram->IsActiveSelf()) fannyPackHologram->SetActive(false);
  // A meeting cut short leaves nothing on the mech or the tub.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(scrubRoutine)) scrubRoutine.Stop();
  if (ZoExtensions::IsNonNullAndRunningOrPaused(moveRoutine)) {
    // Stopping the routine skips the line that returns control at its end, so the locomotion is
    // released here instead; otherwise the player could not move the mech.
    moveRoutine.Stop();
    if (const Ref<MechLocomotion> locomotion = Locomotion()) {
      locomotion->SetIsUnderExteriorControl(false);
    }
  }
  UnSubscribeListeners();
  // After a full meeting most of this has been done already. It is repeated because an abort can
  // come before any of those steps.
  SetRestricted(false);
  if (restrictions) {
    restrictions->RemoveRestrictions(kGrabRestrictions);
    restrictions->RemoveRestriction(Ability::SwapPerspective);
  }
  SetTubeLocked(false);
  // Only an abort needs this, as a full meeting fades the music in its body. AbortSequence
  // replaces the Aborted state once its base call returns, so the test relies on running before
  // that.
  if (playbackState == PlaybackState::Aborted && musicZodida && musicZodida->IsPlayingOrPaused()) {
    musicZodida->Stop(kMusicFadeOut);
  }
  RLDZodidaCompoundSequence::CleanUpSequence();
}

void MeetingZodidaSequence::AbortSequence() {
  // The base call goes first, so that the state set below is the one that remains.
  RLDZodidaCompoundSequence::AbortSequence();
  if (Controller()->HasMetZodida()) return;
  // The meeting has not happened: the next entry starts it again.
  playbackState = PlaybackState::NotPlaying;
  // Cleanup lifts the grab restrictions, so the next meeting's first grab has to count as the
  // first again in order to set them.
  _grabbedBrushFirstTime = false;
  if (_startSequenceTrigger) {
    // The body switched this object off when it started, so the listener alone would not be
    // enough.
    _startSequenceTrigger->GetSceneObject()->SetActive(true);
    _startSequenceTrigger->OnPlayerEnter.AddUnique(*this,
                                                   &MeetingZodidaSequence::OnMechEnterTrigger);
  }
}

void MeetingZodidaSequence::SetRestricted(bool restricted) {
  if (!restrictions) return;
  if (restricted) {
    restrictions->SetRestrictions(_abilities);
  } else {
    restrictions->RemoveRestrictions(_abilities);
  }
}

void MeetingZodidaSequence::SetTubeLocked(bool locked) {
  if (_tubeEntrance) _tubeEntrance->SetLockedState(locked);
}

Routine MeetingZodidaSequence::MovePlayerNow(float seconds) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // The move is made in the data body, so a player in the mech's body is cut over first.
  if (mech && mech->transitioner && mech->transitioner->GetBodyMode() == BodyMode::Mech) {
    mech->transitioner->HardCutToData();
  }
  // Blocks a swap back during the move. This routine does not lift it; the body and
  // CleanUpSequence do.
  if (restrictions) restrictions->SetRestriction(Ability::SwapPerspective);
  co_yield Delay(kCutSettle);
  // A scrunch still in progress is allowed to finish before the position is taken over.
  const Ref<MechLocomotion> locomotion = Locomotion();
  while (locomotion && locomotion->IsScrunchRoutineActive()) co_yield Wait::NextFrame();

  // From here the tween sets the root's position itself, so the locomotion hands over until it is
  // done.
  if (locomotion) locomotion->SetIsUnderExteriorControl(true);
  if (_mechMotionRoot && szaduzoTube) {
    const Ref<Transform> root = _mechMotionRoot;
    // Both ends are read once, so a tube that moved during the tween would not be followed.
    // Without a root or a tube the mech stays where it is, but control and abilities are still
    // given back.
    const Vec3 from = root->GetPosition();
    const Vec3 to = szaduzoTube->GetPosition();
    co_yield ZoExtensions::zoTween(
        this, [root, from, to](float t) { root->SetPosition(LerpUnclamped(from, to, t)); },
        seconds);
  }
  if (locomotion) locomotion->SetIsUnderExteriorControl(false);
  SetRestricted(false);
}

// --- Dialogue actions ---

void MeetingZodidaSequence::RegisterSubscriptions() {
  // The flag is true for actions heard once. The vent interrupt and the hologram pass false,
  // because they can come several times, the hologram to go on and then off.
  dgSubscriptions.AddGlobalSubscription(
      cda_ZozivoInterrupt, false,
      [this](const VPDialogueAction& action) { ZozivoStartsBark(action.float1); });
  dgSubscriptions.AddGlobalSubscription(cda_Loofa, true,
                                        [this](const VPDialogueAction&) { Giveloofa(); });
  for (const AnimationAction& action : kAnimationActions) {
    // A pointer to a string literal, which lives as long as the program, so the handler can keep
    // it after the loop.
    const char* trigger = action.trigger;
    dgSubscriptions.AddGlobalSubscription(action.handle, true,
                                          [this, trigger](const VPDialogueAction&) {
                                            if (zodidaController)
                                              zodidaController->ZodidaAnimations(trigger);
                                          });
  }
  dgSubscriptions.AddGlobalSubscription(cda_FannyOn, false, [this](const VPDialogueAction& action) {
    HandleFannyOnOff(action.bool1);
  });
}

void MeetingZodidaSequence::TaserNow() {
  // The room's flash and her taser get the same length, so they end together.
  if (roomColor) roomColor->StartLightningRoom(kTaserSeconds);
  if (zodidaController) zodidaController->ShowTaserNow(kTaserSeconds);
}

void MeetingZodidaSequence::Giveloofa() {
  if (!zodidaBrush) return;
  if (zodidaBrush->Body()) zodidaBrush->Body()->SetKinematic(false);
  if (!movingBrush) movingBrush = Run(MoveScrub(kBrushFloatSeconds));
}

Routine MeetingZodidaSequence::MoveScrub(float seconds) {
  // Without a goal the brush stays where it is.
  if (!loofaGoal) co_return;
  const Ref<Transform> brush = zodidaBrush->GetTransform();
  const Vec3 from = brush->GetPosition();
  const Vec3 to = loofaGoal->GetPosition();
  co_yield ZoExtensions::zoTween(
      this, [brush, from, to](float t) { brush->SetPosition(LerpUnclamped(from, to, t)); },
      seconds);
}

void MeetingZodidaSequence::HandleFannyOnOff(bool on) {
  // Only turning it on adds the task; turning it off just hides the hologram.
  if (on) TaskSystem::AddTask(Tasks::RLD_Find_the_fanny_pack, Time::Now(), 0);
  if (fannyPackHologram) fannyPackHologram->SetActive(on);
}

// --- Zozivo ---

void MeetingZodidaSequence::SetupRat() { _roroRat = RoroRat::TakeToHangoutVents(_hangoutVents); }

void MeetingZodidaSequence::ZozivoStartsBark(float secondsInVent) {
  Run(ZozivoSaysBark(secondsInVent));
}

Routine MeetingZodidaSequence::ZozivoSaysBark(float secondsInVent) {
  // The vent is chosen when the line plays, by where the player's head is at that moment.
  const Ref<RatVent> nearest = RoroRat::NearestToPlayerHead(_hangoutVents);
  if (nearest && _roroRat) {
    co_yield _roroRat->TryToHide();
    // Changed only after the rat has hidden, so it is not seen jumping between vents. If no
    // nearest vent is found, the last one is used again, and if there has been none the bark is
    // dropped.
    _currentVent = nearest;
  }
  if (!_currentVent || !_roroRat) co_return;
  co_yield _roroRat->AppearInVent(_currentVent);
  co_yield Delay(secondsInVent);
  co_yield _roroRat->TryToHide();
}

// --- Whispers ---

void MeetingZodidaSequence::TryPlayAsmrBark(const BarkInstancePtr& instance, float chance) {
  // Whispers need a conversation that allows them.
  if (!instance || !_activeZodidaConvo || !_activeZodidaConvo->CanAsmr) return;
  // Both of her voices are checked, so a whisper covers neither a spoken line nor another whisper.
  if (IsSpeaking(zodidaBath) || IsSpeaking(asmrZodida)) return;
  if (currentDialogueInstance && currentDialogueInstance->IsPlayingOrInterrupted()) return;
  // A chance of 0.4 plays on a draw of 0.39 and not on 0.41. A chance of 1 always passes, as no
  // draw is higher.
  if (chance < Random::Range(0.0f, 1.0f)) return;
  // The old instance is replaced only if something really played, so a failed try leaves the
  // record of the last whisper intact.
  if (DialogueInstancePtr played = instance->PlayAndClearQueue()) {
    currentDialogueInstance = std::move(played);
  }
}

void MeetingZodidaSequence::TryPlayAsmrBark(int state) {
  // A state with no slot in the list, whether negative or past its end, stays silent.
  if (state < 0 || state >= static_cast<int>(scrubBarkInstances.size())) return;
  TryPlayAsmrBark(scrubBarkInstances[static_cast<size_t>(state)], 1.0f);
}

Routine MeetingZodidaSequence::C_ScrubRoutine() {
  for (;;) {
    timer += Time::Delta();
    const int state = zodidaBrush ? static_cast<int>(zodidaBrush->CurrentState())
                                  : static_cast<int>(ZodidaBrush::ScrubState::None);
    // The time counts for one unbroken state, so changing the way of scrubbing starts it over.
    if (state != lastScrubState) {
      timer = 0.0f;
      lastScrubState = state;
    }
    if (timer > scrubbingBarkAfterSeconds) {
      TryPlayAsmrBark(state);
      // Reset even if the whisper was refused. With a wait of 5 seconds, a refusal just after 5
      // means the next try comes just after 10, not on the next frame.
      timer = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
}

// --- Reactions ---

void MeetingZodidaSequence::SubcribeListeners() {
  // Whatever is added here must also be removed in UnSubscribeListeners. AddUnique keeps a second
  // call from doubling a reaction.
  if (zodidaBrush) {
    zodidaBrush->OnGrabbedScrub.AddUnique(*this, &MeetingZodidaSequence::ScrubGrabbed);
    zodidaBrush->OnDroppedScrub.AddUnique(*this, &MeetingZodidaSequence::ScrubDropped);
  }
  if (zodidaController) {
    zodidaController->OnVpObjectHit.AddUnique(*this, &MeetingZodidaSequence::WasHitWithObj);
    zodidaController->OnPlugGunHit.AddUnique(*this, &MeetingZodidaSequence::WasPunchedByPlugGun);
    zodidaController->OnVacBlow.AddUnique(*this, &MeetingZodidaSequence::VacBlowing);
  }
}

void MeetingZodidaSequence::UnSubscribeListeners() {
  // Called twice in a full meeting, by the body and then by cleanup; the second call has nothing
  // left to remove.
  if (zodidaBrush) {
    zodidaBrush->OnGrabbedScrub.Remove(*this, &MeetingZodidaSequence::ScrubGrabbed);
    zodidaBrush->OnDroppedScrub.Remove(*this, &MeetingZodidaSequence::ScrubDropped);
  }
  if (zodidaController) {
    zodidaController->OnVpObjectHit.Remove(*this, &MeetingZodidaSequence::WasHitWithObj);
    zodidaController->OnPlugGunHit.Remove(*this, &MeetingZodidaSequence::WasPunchedByPlugGun);
    zodidaController->OnVacBlow.Remove(*this, &MeetingZodidaSequence::VacBlowing);
  }
}

void MeetingZodidaSequence::ScrubGrabbed() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(movingBrush)) {
    // The float would keep setting the position and pull the brush out of the claw.
    movingBrush.Stop();
    if (zodidaBrush->Body()) zodidaBrush->Body()->SetKinematic(false);
  }
  // Later grabs leave the restrictions alone, since the first one's stay on until the mech has
  // been moved or the meeting is cleaned up.
  if (_grabbedBrushFirstTime) return;
  _grabbedBrushFirstTime = true;
  if (restrictions) restrictions->SetRestrictions(kGrabRestrictions);
}

void MeetingZodidaSequence::WasHitWithObj(VPObject& object) {
  const bool isBrush = zodidaBrush && object.GetSceneObject() == zodidaBrush->GetSceneObject();
  if (!isBrush) {
    // Any object but the brush may earn a whisper: a 0.4 chance if it was regurgitated within the
    // last 1.5 seconds, otherwise 0.5.
    TryPlayAsmrBark(_onHitBark, object.WasRecentlyRegurgitated(kRegurgitatedWindow)
                                    ? kHitChanceRegurgitated
                                    : kHitChance);
    return;
  }
  const Ref<GooTubSrcub> load = zodidaBrush->TubGoo();
  // A brush without goo touches her with no splash and no whisper.
  if (!load || !load->HasBlobNow()) return;
  const Vec3 at = zodidaBrush->GetTransform()->GetPosition();
  if (splash) splash->PlayEvent(zodidaBrush->GetTransform());
  if (VPGlobals::I && VPGlobals::I->gooManager) {
    VPGlobals::I->gooManager->EmitAt(at, kSplashParticles, false);
  }
  if (zodidaGooSpawner) zodidaGooSpawner->SpawnGooZodida(at);
  // Spends the load, so further touches do nothing until the brush carries a blob again.
  load->HasBlob(false);
}

void MeetingZodidaSequence::WasPunchedByPlugGun() {
  TryPlayAsmrBark(_onHitBark, kPunchChance);
  Log::Info("Punched by plug gun.");
}

void MeetingZodidaSequence::VacBlowing(ShopVacTool& /*tool*/, float /*distance*/) {
  // Takes off one physics step per call. The counter is not refilled when the blowing pauses, so
  // short puffs add up: with a timerBlow of 2 and a step of 0.02, about 100 calls bring a try.
  blowCounter -= Time::GetPhysicsStep();
  if (blowCounter > 0.0f) return;
  TryPlayAsmrBark(_onBlowingZodida, 1.0f);
  // Refilled whether or not the whisper played, so a refused one waits for the full time again.
  blowCounter = timerBlow;
}

}  // namespace vp
