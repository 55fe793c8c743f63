/*
 * Drives the garden tour from one long coroutine, `SequenceBody`, which moves `state` from the
 * intro through the critiques and the fight to the farewell. Triggers, dialogue actions and
 * `EveryFrame` work alongside it and reach it through shared fields that it polls, such as
 * `activatedEnemyTrigger`, `introPathsDone` and `approachedCritique`. Critiques run in a coroutine
 * of their own, and interruptions in another that stops the critique and clears its fields.
 * Following the mech is suspended while a critique coroutine is active. The trigger component at
 * the end reports the mech's coming and going and measures when it has walked off.
 */
#include "game/chapters/topiary/critics/vazer_vurara_topiary_sequence.h"

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_data.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/critics/vurara_agent_topiary.h"
#include "game/chapters/topiary/garden/roro_barks_topiary.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/enemies/sculptures/garden/sculpture_garden.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"

namespace vp {

using State = VazerVuraraTopiarySequence::State;

const VPCustomDialogueActionHandle VazerVuraraTopiarySequence::cda_SculptEyeOpen(
    "TPEL_SculptEyeOpen", "The first approached sculpture opens its eye threateningly");
const VPCustomDialogueActionHandle VazerVuraraTopiarySequence::cda_VazerVuraraDivide(
    "TPEL_VazerVuraraDivide", "Vazer & Vurara divide into little balls");
const VPCustomDialogueActionHandle VazerVuraraTopiarySequence::cda_BallsReportHere(
    "TPEL_BallsReportHere", "Balls report themselves as being 'here'");
const VPCustomDialogueActionHandle VazerVuraraTopiarySequence::cda_BringDownWall(
    "TPEL_BringDownWall", "The wall to Vuzi's lab comes down");

VP_DESCRIBE(VazerVuraraTopiarySequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DEBUG_StartAtCombat, vurara, vazer, musicManager, sceneRoot, vuraraFollowIrisOffset,
            vazerFollowIrisOffset, elTourSpeed, elTourSpeedCatchup, elHurryDistance, cb_intro,
            cb_firstSculptureApproached, cb_firstWaveAttacks, cb_enemiesVanquished);
  VP_FIELDS(bc_critiqueInterruptions, bc_mechDamageBarks, bc_mechDeathBarks, introVazerApproachPos,
            introVuraraApproachPos, introVazerPath, introVuraraPath, tunnelDoor,
            firstWaveSculptures, roroBark, startSculpture, ballCelebrationLocation, wall,
            sfx_BallsReportHere);
  VP_OPERATIONS(SetState, PlayDeathBark, AwakenSculptureWave);
  VP_READOUT("state", self.GetState());
  VP_READOUT("playedCritiques", self.CountPlayedCritiques());
}

namespace {

// Fixed time for the critics to reach their greeting spots; the intro goes on after it whether or
// not they have arrived.
constexpr float kIntroWalkSeconds = 10.0f;
constexpr float kCombatMusicFade = 2.0f;
constexpr float kCombatMusicStopFade = 2.5f;
constexpr float kEyeOpenMusicFade = 1.0f;
constexpr float kBaseMusicFade = 1.5f;
/// Metres either side of the celebration point where the critics reform.
constexpr float kCelebrationSpread = 0.75f;
/// The two critics' speeds differ by this much, which keeps them apart.
constexpr float kSpeedSplit = 0.05f;
constexpr float kWanderSpeed = 1.0f;
constexpr float kBallCallGap = 0.15f;

// Gives null for an unset container, so the users of the barks test the instance before they play
// it.
BarkInstancePtr MakeBark(const Ref<VPBarkContainer>& container) {
  return container ? container->MakeInstance() : nullptr;
}

// Null while there is no mech; callers must handle that.
Ref<Transform> MotionRoot() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->motionRoot : nullptr;
}

}  // namespace

// --- Before and around the tour ---

void VazerVuraraTopiarySequence::WhenStarted() {
  if (DEBUG_StartAtCombat) {
    TryStartSequence(false);
  } else {
    // Until the tour begins, each critic strolls around the place where it stands.
    for (const Ref<VuraraAgentTopiary>& critic : {vazer, vurara}) {
      if (critic) GlobalCoroutineContainer::AddThread(C_Wander(critic), this);
    }
  }
  VPSequenceBigCoroutine::WhenStarted();
}

// Strolls in short random hops around the starting point, at a slower pace, until the sequence
// leaves `NotPlaying`. The critic's own speed is saved first and put back at the end.
Routine VazerVuraraTopiarySequence::C_Wander(Ref<VuraraAgentTopiary> critic) {
  const Vec3 home = critic->jointsCenter->GetPosition();
  const float walkingSpeed = critic->moveSpeed;
  critic->moveSpeed = kWanderSpeed;
  while (playbackState == PlaybackState::NotPlaying) {
    critic->MoveTo(home + ZoUtil::RandomDiskVector(randomStream) * randomStream.Range(0.5f, 1.5f));
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(randomStream.Range(2.0f, 5.0f), this);
  }
  // The loop notices the start only after its current wait, at most 5 seconds. That is shorter
  // than the 10 second intro walk, so this write lands before `SetNpcsToFollowMech` sets the tour
  // speeds. Longer waits here could overwrite them.
  if (critic) critic->moveSpeed = walkingSpeed;
}

Ref<VPScriptedSequence> VazerVuraraTopiarySequence::ExecuteSequenceStart() {
  // The beats trigger these moments through dialogue actions, so their timing follows the spoken
  // lines and not the steps of `SequenceBody`.
  dgSubscriptions.AddGlobalSubscription(
      cda_SculptEyeOpen, true, [this](const VPDialogueAction&) { OpenFirstSculptureEye(); });
  dgSubscriptions.AddGlobalSubscription(cda_VazerVuraraDivide, true,
                                        [this](const VPDialogueAction&) { Divide(); });
  dgSubscriptions.AddGlobalSubscription(cda_BallsReportHere, true, [this](const VPDialogueAction&) {
    GlobalCoroutineContainer::AddThread(C_BallCalls(), this);
  });
  dgSubscriptions.AddGlobalSubscription(cda_BringDownWall, true, [this](const VPDialogueAction&) {
    if (wall) wall->RetractWall();
  });
  if (wall) wall->SetUpScrunchBlockers();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
    roommates->SetForceAutochoreography(true);
  }
  interruptionBarks = MakeBark(bc_critiqueInterruptions);
  mechDamageBarks = MakeBark(bc_mechDamageBarks);
  mechDeathBarks = MakeBark(bc_mechDeathBarks);
  // `CleanUpSequence` has to remove the same handlers from the same events; keep the two in step.
  if (const Ref<Duzu9000> ai = Duzu9000::i) {
    ai->OnDamageTaken.AddUnique(*this, &VazerVuraraTopiarySequence::PlayDammageBark);
  }
  if (sceneRoot)
    sceneRoot->OnResetStart.AddUnique(*this, &VazerVuraraTopiarySequence::PlayDeathBark);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void VazerVuraraTopiarySequence::CleanUpSequence() {
  if (const Ref<Duzu9000> ai = Duzu9000::i) {
    ai->OnDamageTaken.Remove(*this, &VazerVuraraTopiarySequence::PlayDammageBark);
  }
  if (sceneRoot) sceneRoot->OnResetStart.Remove(*this, &VazerVuraraTopiarySequence::PlayDeathBark);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    // Only the forced choreography is lifted here; the roommates are not sent anywhere else.
    roommates->SetForceAutochoreography(false);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void VazerVuraraTopiarySequence::PlayDammageBark(float, float) {
  if (mechDamageBarks) mechDamageBarks->TryInterrupt();
}

void VazerVuraraTopiarySequence::PlayDeathBark() {
  if (mechDeathBarks) mechDeathBarks->TryInterrupt();
}

// --- The body ---

Routine VazerVuraraTopiarySequence::SequenceBody() {
  if (musicManager) musicManager->PlayCroquetMusic();
  if (DEBUG_StartAtCombat) {
    // Marking each critique as played has two effects: `TryPlayCritique` refuses them all, and
    // with two or more of them the enemy sculpture's count is met from the start.
    for (const Ref<PlayVuraraCritiqueAction>& c :
         FindAllInChildren<PlayVuraraCritiqueAction>(Search::IncludeInactive)) {
      playedCritiques.push_back(c);
    }
    // Puts the critics beside the mech at once, since the walk of the intro is skipped.
    if (vazer && vazer->jointsCenter)
      vazer->jointsCenter->SetPosition(FollowPoint(vazerFollowIrisOffset));
    if (vurara && vurara->jointsCenter) {
      vurara->jointsCenter->SetPosition(FollowPoint(vuraraFollowIrisOffset));
    }
    state = State::TourCritiques;
    SetNpcsToFollowMech();
  } else {
    state = State::Intro;
    if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) mech->locomotion->ForceStop(false);
    const BeatInstancePtr intro = cb_intro ? cb_intro->Play(this) : nullptr;
    if (vazer && introVazerApproachPos) vazer->MoveTo(introVazerApproachPos);
    if (vurara && introVuraraApproachPos) vurara->MoveTo(introVuraraApproachPos);
    co_yield Delay(kIntroWalkSeconds);

    GlobalCoroutineContainer::AddThread(C_IntroPaths(), this);
    // The beat is polled, not awaited, so that the critics can begin to follow the mech as soon as
    // their paths are done, even while they are still talking.
    while (intro && intro->IsActive()) {
      if (introPathsDone && !elShouldFollowMech) SetNpcsToFollowMech();
      co_yield Wait::NextFrame();
    }
    co_yield Wait::NextFrame();
    // Covers the case where the beat ended before the paths did, or where there was no beat.
    SetNpcsToFollowMech();
    state = State::TourCritiques;
    // A critique trigger entered during the intro was refused because of the state but remembered.
    // It is tried again here, as the mech may still stand in it and would not enter it a second
    // time.
    if (approachedCritique) TryPlayCritique(approachedCritique);
  }

  while (state == State::TourCritiques && !activatedEnemyTrigger) co_yield Wait::NextFrame();

  // The line plays while the critics walk to their places; both must end before the sculpture
  // attacks.
  const BeatInstancePtr approached =
      cb_firstSculptureApproached ? cb_firstSculptureApproached->Play(this) : nullptr;
  // The trigger can be null, because `SetState` can also end the tour loop.
  if (activatedEnemyTrigger) {
    if (vurara && activatedEnemyTrigger->vuraraStandLocator) {
      vurara->MoveTo(activatedEnemyTrigger->vuraraStandLocator);
    }
    if (vazer && activatedEnemyTrigger->vazerStandLocator) {
      vazer->MoveTo(activatedEnemyTrigger->vazerStandLocator);
    }
  }
  // No wait lies between the `MoveTo` calls above and this line, so `FollowTick` gets no frame in
  // which to replace the new targets.
  elShouldFollowMech = false;
  while ((vurara && !vurara->HasArrivedAtTarget()) || (vazer && !vazer->HasArrivedAtTarget())) {
    co_yield Wait::NextFrame();
  }
  while (approached && approached->IsActive()) co_yield Wait::NextFrame();

  // The approached sculpture attacks first, and the rest of the wave joins two seconds later.
  if (activatedEnemyTrigger && activatedEnemyTrigger->sculpture) {
    activatedEnemyTrigger->sculpture->Aggro();
  }
  state = State::Combat;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StartCombatMusic(this, VPMusicManager::CombatMusicIntensity::High, kCombatMusicFade);
  }
  co_yield Delay(2.0f);

  AwakenSculptureWave(firstWaveSculptures);
  TaskSystem::AddTask(AllTaksEnum::Topiary_Down_with_art, Time::Now(), TaskSystem::kAppend);
  // Defeat is looked at only once this beat is over, so a wave beaten early still lets the critics
  // finish their lines.
  if (cb_firstWaveAttacks) co_yield cb_firstWaveAttacks->PlayAndAwait(this);

  while (firstWaveSculptures && !firstWaveSculptures->isDefeated) co_yield Wait::NextFrame();
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Down_with_art, Time::Now());
  state = State::AllDefeated;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(kCombatMusicStopFade, true);
  }
  if (ballCelebrationLocation) {
    const Vec3 centre = ballCelebrationLocation->GetPosition();
    // One critic on each side of the point, 0.75 m away, which leaves 1.5 m between them. Both
    // reforms run in the critics' own coroutines and are not awaited.
    if (vazer) vazer->ReformCharacter(centre + Vec3::Forward() * kCelebrationSpread);
    if (vurara) vurara->ReformCharacter(centre - Vec3::Forward() * kCelebrationSpread);
  }
  co_yield Delay(3.0f);

  if (musicManager) musicManager->PlayCroquetMusic();
  if (cb_enemiesVanquished) co_yield cb_enemiesVanquished->PlayAndAwait(this);

  if (musicManager) musicManager->PlayBaseMusic(kBaseMusicFade);
  // The vanishing runs in the critics' coroutines, so the sequence can finish while they still
  // spin. The short delay keeps the two from moving in unison.
  if (vazer) vazer->Disappear();
  co_yield Delay(0.15f);
  if (vurara) vurara->Disappear();
  MarkFinished();
}

// Starts both walks before waiting, so they run side by side. A missing critic has an empty handle
// and does not hold up the flag.
Routine VazerVuraraTopiarySequence::C_IntroPaths() {
  const RoutineHandle vuraraWalk = vurara ? vurara->FollowPath(introVuraraPath) : RoutineHandle();
  const RoutineHandle vazerWalk = vazer ? vazer->FollowPath(introVazerPath) : RoutineHandle();
  while (vuraraWalk.IsActive() || vazerWalk.IsActive()) co_yield Wait::NextFrame();
  introPathsDone = true;
}

// With the default tour speed of 3.5 m/s, Vazer walks at 3.55 and Vurara at 3.45.
void VazerVuraraTopiarySequence::SetNpcsToFollowMech() {
  if (vazer) vazer->moveSpeed = elTourSpeed + kSpeedSplit;
  if (vurara) vurara->moveSpeed = elTourSpeed - kSpeedSplit;
  elShouldFollowMech = true;
}

// Turns an offset in the mech's own axes into a world point. With the mech at (10, 0, 5) and
// unrotated, the offset (-1.5, 0, 7) gives (8.5, 0, 12); when the mech turns, the point swings
// round with it.
Vec3 VazerVuraraTopiarySequence::FollowPoint(Vec3 offset) const {
  const Ref<Transform> root = MotionRoot();
  return root ? root->GetPosition() + root->GetRotation() * offset : offset;
}

// --- Every frame ---

void VazerVuraraTopiarySequence::EveryFrame() {
  if (playbackState != PlaybackState::Playing) return;
  // Shuts the tunnel once the mech has passed through, but not during the intro.
  if (state != State::Intro && tunnelDoor && !tunnelDoor->GetIsClosed() &&
      tunnelDoor->IsMechOnOuterSide()) {
    tunnelDoor->Close();
  }
  // During a critique the critics keep the targets that `C_Critique` gave them; following resumes
  // when that coroutine ends or is stopped.
  if (elShouldFollowMech && !critiqueCoroutine.IsActive()) FollowTick();
  // Only the distance cuts a critique, not the leaving of the trigger. The check on the running
  // interruption prevents a second one from starting on top of it.
  if (playingCritique && playingCritique->IsPlayerOutsideWalkAwayRadius() &&
      !interruptCoroutine.IsActive()) {
    interruptCoroutine = StartInterruption(true);
  }
  if (Input::WasKeyPressed(Key::G) && sequenceCoroutine.IsActive()) DeveloperSkip();
}

// Works in two passes: first the targets are refreshed, then each speed is chosen from the
// distance to the target now in force.
void VazerVuraraTopiarySequence::FollowTick() {
  const std::pair<Ref<VuraraAgentTopiary>, Vec3> critics[] = {{vazer, vazerFollowIrisOffset},
                                                              {vurara, vuraraFollowIrisOffset}};
  if (!playingCritique) {
    for (const auto& [critic, offset] : critics) {
      if (!critic) continue;
      const Vec3 point = FollowPoint(offset);
      const VPSpatialTarget& target = critic->GetMoveTarget();
      // The target moves only when the follow point is 2 m or more away from it (4 squared
      // metres), so small movements of the mech do not send the critics off again.
      if (!target.IsSetAndValid() || DistanceSquared(target.GetPosition(), point) >= kRetargetSqr) {
        critic->MoveTo(point);
      }
    }
  }
  for (const auto& [critic, offset] : critics) {
    if (!critic || !critic->jointsCenter) continue;
    // With the defaults, a critic more than 10 m from its target hurries at about 7 m/s, and at 10
    // m or less it walks at about 3.5. The split is added in both cases.
    const bool far = critic->GetMoveTarget().IsSetAndValid() &&
                     Distance(critic->jointsCenter->GetPosition(),
                              critic->GetMoveTarget().GetPosition()) > elHurryDistance;
    const float split = critic == vazer ? kSpeedSplit : -kSpeedSplit;
    critic->moveSpeed = (far ? elTourSpeedCatchup : elTourSpeed) + split;
  }
}

// Ends the whole sequence from any step. The body is stopped, so the wall is retracted here and
// does not depend on the dialogue action that would otherwise do it.
void VazerVuraraTopiarySequence::DeveloperSkip() {
  if (firstWaveSculptures) firstWaveSculptures->KillAll();
  MarkFinished();
  sequenceCoroutine.StopIfActive();
  if (wall) wall->RetractWall();
}

// --- Critiques ---

void VazerVuraraTopiarySequence::MarkEnemySculptureApproached(
    Ref<ApproachEnemySculptureTrigger> trigger) {
  // Critiques count from the moment they start: with one in the list the approach is ignored, with
  // two it is accepted. The state check lets only the first accepted trigger through, because the
  // state changes below.
  if (playedCritiques.size() <= 1 || state != State::TourCritiques) return;
  // Cuts a running critique without a bark, since the beat for the approached sculpture follows.
  StartInterruption(false);
  // From here on `TryPlayCritique` refuses new critiques, so none can talk over the awakening.
  state = State::SculpturesAwakening;
  activatedEnemyTrigger = trigger;
}

void VazerVuraraTopiarySequence::MarkCritiqueSculptureApproached(Ref<PlayVuraraCritiqueAction> c) {
  // Remembered before the attempt, so that an approach refused during the intro can be retried.
  approachedCritique = c;
  TryPlayCritique(c);
}

void VazerVuraraTopiarySequence::MarkCritiqueSculptureWalkedAwayFrom(
    Ref<PlayVuraraCritiqueAction> c) {
  // Where two triggers overlap, the mech may enter the second before it leaves the first. The
  // comparison keeps the late exit from erasing the newer approach.
  if (approachedCritique == c) approachedCritique = nullptr;
}

void VazerVuraraTopiarySequence::TryPlayCritique(Ref<PlayVuraraCritiqueAction> c) {
  if (!c || state != State::TourCritiques) return;
  if (std::ranges::find(playedCritiques, c) != playedCritiques.end()) return;
  // Listed at the start and not at the end, so a critique that gets cut short is not played again.
  playedCritiques.push_back(c);
  critiqueCoroutine = GlobalCoroutineContainer::AddThread(C_Critique(c), this);
}

Routine VazerVuraraTopiarySequence::C_Critique(Ref<PlayVuraraCritiqueAction> c) {
  // The critics set off before any wait, so they are already walking while an interruption bark
  // plays out.
  if (vurara && c->vuraraTarget) vurara->MoveTo(c->vuraraTarget);
  if (vazer && c->vazerTarget) vazer->MoveTo(c->vazerTarget);
  if (playingCritique) {
    interruptCoroutine = StartInterruption(true);
    co_yield interruptCoroutine;
  } else {
    // The mech may have walked off from the previous critique just before; its bark is allowed to
    // end before the new critique speaks.
    co_yield interruptCoroutine;
  }
  // Set before the critics are near, so walking off during their approach cancels the critique as
  // well.
  playingCritique = c;
  // One critic within 35 m of its target is enough (1225 is 35 squared), so the talk can begin
  // while both are still walking.
  const auto near = [](const Ref<VuraraAgentTopiary>& critic) {
    return critic && critic->GetMoveTarget().IsSetAndValid() &&
           critic->GetSqrDistToTarget() < kCritiqueReachSqr;
  };
  while (!near(vazer) && !near(vurara)) co_yield Wait::NextFrame();
  if (c->beat) {
    activeCritiqueConvo = c->beat->Play(this);
    co_yield activeCritiqueConvo->playbackCoroutine;
  }
  // Reached only when the critique runs to its end; `C_Interrupt` clears the same fields for one
  // that is cut.
  playingCritique = nullptr;
  activeCritiqueConvo = nullptr;
}

RoutineHandle VazerVuraraTopiarySequence::StartInterruption(bool withBark) {
  return GlobalCoroutineContainer::AddThread(C_Interrupt(withBark), this);
}

Routine VazerVuraraTopiarySequence::C_Interrupt(bool withBark) {
  // With no critique playing there is nothing to cut and no bark, so callers may start an
  // interruption without checking first.
  if (!playingCritique) co_return;
  if (activeCritiqueConvo) activeCritiqueConvo->Stop();
  critiqueCoroutine.StopIfActive();
  // The stopped coroutine does not get to its own last lines, so its fields are reset here. They
  // are cleared before the bark, which lets `EveryFrame` see at once that no critique is playing.
  activeCritiqueConvo = nullptr;
  critiqueCoroutine = RoutineHandle();
  playingCritique = nullptr;
  if (!withBark || !interruptionBarks) co_return;
  // The routine stays active until the bark is over, and this is what a following critique waits
  // on.
  const InterruptDataPtr bark = interruptionBarks->TryInterrupt(true);
  while (bark && bark->IsPlayingOrScheduled()) co_yield Wait::NextFrame();
}

// --- Dialogue actions ---

void VazerVuraraTopiarySequence::OpenFirstSculptureEye() {
  if (activatedEnemyTrigger && activatedEnemyTrigger->sculpture) {
    activatedEnemyTrigger->sculpture->SetEyeAnimation(SculptureEyeState::OpenEye);
  }
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->StopMusic(kEyeOpenMusicFade);
  // These sounds start together, on top of the music that is fading out.
  for (const Ref<VPAudioEvent>& sound : startSculpture) {
    if (sound) sound->PlayOnSelf();
  }
  if (roroBark) roroBark->PlayBark(3);
}

void VazerVuraraTopiarySequence::Divide() {
  // Following has to end here, as the bodies are about to burst into balls.
  elShouldFollowMech = false;
  if (vurara) vurara->DissolveIntoAmmo();
  if (vazer) vazer->DissolveIntoAmmo();
}

// Plays one call for each clip of the event, each from a random ball of a randomly chosen critic.
// Without an event there are no calls.
Routine VazerVuraraTopiarySequence::C_BallCalls() {
  int calls = 0;
  if (sfx_BallsReportHere) {
    const VPAudio::VPAudioData& data = sfx_BallsReportHere->GetData();
    // An event that has no clip array still counts as one call.
    calls = data.UsesClipDataArray() ? static_cast<int>(data.clipDataArray.size()) : 1;
  }
  for (int call = 0; call < calls; ++call) {
    const Ref<VuraraAgentTopiary> critic = randomStream.Value() < 0.5f ? vazer : vurara;
    // A missing critic or one without balls leaves its call silent, but the gap still passes.
    // Eight calls therefore take about 1.2 seconds in every case.
    if (critic && !critic->GetBodyBalls().empty()) {
      const auto& balls = critic->GetBodyBalls();
      const Ref<CroquetBallTalker>& ball =
          balls[randomStream.Range(0, static_cast<int>(balls.size()))];
      if (ball) sfx_BallsReportHere->PlayEvent(ball->GetTransform());
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBallCallGap, this);
  }
}

void VazerVuraraTopiarySequence::AwakenSculptureWave(Ref<EnemyEncounterGroup> group) {
  if (group) group->AggroAll();
  if (!firstWaveSculptures) return;
  for (const Ref<VPEnemy>& enemy : firstWaveSculptures->GetEnemies()) {
    // An enemy in the group is either a handle that points to its sculpture or the sculpture
    // itself; both forms must be handled for the eyes to open.
    if (const Ref<SculptureEnemyHandle> handle = enemy.As<SculptureEnemyHandle>()) {
      if (handle->sculpture) handle->sculpture->SetEyeAnimation(SculptureEyeState::OpenEye);
    } else if (const Ref<VPSculptureEnemyBase> sculpture = enemy.As<VPSculptureEnemyBase>()) {
      sculpture->SetEyeAnimation(SculptureEyeState::OpenEye);
    }
  }
}

// --- The critique's sculpture ---

VP_DESCRIBE(PlayVuraraCritiqueAction, Component) {
  VP_FIELDS(beat, sequence, vazerTarget, vuraraTarget, mechTrigger, walkAwayShellRadius);
}

void PlayVuraraCritiqueAction::WhenWoken() {
  // Without a trigger nothing is subscribed and the collider stays null; the radius then falls
  // back to the shell alone, around this object's own position.
  if (!mechTrigger) return;
  triggerCollider = mechTrigger->FindComponent<Collider>();
  mechTrigger->OnPlayerEnter.Add(*this, &PlayVuraraCritiqueAction::OnEnter);
  mechTrigger->OnPlayerExit.Add(*this, &PlayVuraraCritiqueAction::OnExit);
}

void PlayVuraraCritiqueAction::OnEnter() {
  if (sequence) sequence->MarkCritiqueSculptureApproached(this);
}

// Makes the sequence forget the approach, but leaves a playing critique alone; that one ends by
// distance.
void PlayVuraraCritiqueAction::OnExit() {
  if (sequence) sequence->MarkCritiqueSculptureWalkedAwayFrom(this);
}

float PlayVuraraCritiqueAction::GetWalkAwayRadius() const {
  // The length of the half extents reaches to the corners of the box. Extents of (2, 1, 2) give 3
  // m, and the default shell of 3 m makes the radius 6 m. The mech can thus leave the trigger a
  // little without cutting the critique.
  const float halfSize = triggerCollider ? triggerCollider->GetBounds().extents.Length() : 0.0f;
  return halfSize + walkAwayShellRadius;
}

bool PlayVuraraCritiqueAction::IsPlayerOutsideWalkAwayRadius() const {
  const Ref<Transform> root = MotionRoot();
  // Without a mech there is nobody to walk off, so the critique goes on.
  if (!root) return false;
  const Vec3 centre =
      triggerCollider ? triggerCollider->GetBounds().center : GetTransform()->GetPosition();
  return Distance(root->GetPosition(), centre) >= GetWalkAwayRadius();
}

}  // namespace vp
