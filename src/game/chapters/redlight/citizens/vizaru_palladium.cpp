/*
 * Runs the trip into the Palladium as one coroutine that goes from talk to talk and waits in
 * between on flags set by event handlers. ExecuteSequenceStart hooks the handlers and keeps both
 * area triggers off; SequenceBody turns each on when its stage comes. Grabbing or vacuuming the
 * swimsuit leads to MoveVizaruNow, which starts two threads: C_PickUp for quest progress, talk and
 * enemies, and C_Flight for the movement and the tasks. The body ends once the flight is over, and
 * CleanUpSequence drops the charm subscription and hides the triggers.
 */
#include "game/chapters/redlight/citizens/vizaru_palladium.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/citizens/vizaru_intro.h"
#include "game/chapters/redlight/citizens/vizaru_questline.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(VizaruPizziniSequence_Palladium, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_Palladium, _wormTalk, puppetIsOut, _DripCharming, _InsideConversation, gotVizaruConvo,
            doTheirWork, _closeToLarvelTrigger, _InsidePalladium, _leaveWithVizaruTrigger,
            _larvaeEncounterGroup, turretGroup, dronesGroup, _enemiesParent);
  VP_FIELDS(_hasNoPuppet, _barkWrongItem, _barkWrongItemVidaziv, takingLongBark,
            _charmedLarvaeBarks, vizaru, wrongItems, vizaruIntro, vizaruCollectSound);
  VP_READOUT("grabbedVizaru", self.HasGrabbedVizaru());
}

namespace {

using Tasks = AllTaksEnum;
using Steps = VizarupizziniQuestline::Steps;
using Option = BaseEnemyGroup::SpawnAndEnableOption;

constexpr float kNoPuppetInterval = 13.0f;  // seconds between the no-puppet barks
constexpr int kNoPuppetBarks = 2;
constexpr float kAfterPickUp = 5.0f;    // seconds
constexpr float kToFront = 1.0f;        // seconds
constexpr float kToGoal = 3.0f;         // seconds
// The flight goes first to a point 2 metres ahead of the eye, then to one 3 metres above it.
constexpr float kFrontDistance = 2.0f;  // metres before the eye
constexpr float kGoalHeight = 3.0f;     // metres above it
constexpr int kVidazivChances = 6;      // of 10

/// While the conversation plays.
Routine WhilePlaying(BeatInstancePtr instance) {
  while (instance && instance->IsPlaying()) co_yield Wait::NextFrame();
}

// Starts a talk and returns a handle the body can await; a missing talk gives an empty routine, so
// the stage passes at once. The instance is stored for the caller because C_PickUp and
// AbortSequence need it to cut the talk short.
RoutineHandle Converse(const Ref<VPConversationBeatData>& beat, VPScriptedSequence& owner,
                       BeatInstancePtr& instance) {
  if (!beat) return GlobalCoroutineContainer::EmptyCoroutine();
  instance = beat->Play(&owner);
  return GlobalCoroutineContainer::AddThread(WhilePlaying(instance), &owner);
}

// Null when there is no mech, so callers have to test the result.
Ref<PuppetTool> Puppet() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->puppetTool : nullptr;
}

void SpawnAndAggro(const Ref<EnemyEncounterGroup>& group) {
  if (!group) return;
  group->EnableAndSpawn(Option::SkipRepeatSpawns);
  group->AggroAll();
}

}  // namespace

// --- Arming ---

void VizaruPizziniSequence_Palladium::OnSetActive() {
  // vizaru is the object to collect; its visibility follows the sequence until C_Flight hides it.
  if (vizaru) vizaru->GetSceneObject()->SetActive(true);
}

void VizaruPizziniSequence_Palladium::OnSetInactive() {
  if (vizaru) vizaru->GetSceneObject()->SetActive(false);
}

Ref<VPScriptedSequence> VizaruPizziniSequence_Palladium::ExecuteSequenceStart() {
  if (_closeToLarvelTrigger) {
    _closeToLarvelTrigger->SubscribeToPrimaryEvent(*this,
                                                   &VizaruPizziniSequence_Palladium::OnCloseLarvae);
    // Kept off until the body reaches this stage, so passing through early does not count.
    _closeToLarvelTrigger->GetSceneObject()->SetActive(false);
  }
  if (_InsidePalladium) {
    _InsidePalladium->SubscribeToPrimaryEvent(*this,
                                              &VizaruPizziniSequence_Palladium::InsidePalladium);
    _InsidePalladium->GetSceneObject()->SetActive(false);
  }
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    // Hooked from the start, so a glob attached before the body asks for one is remembered.
    larvae->GetCharmManager().OnProjectileAttach.AddUnique(
        *this, &VizaruPizziniSequence_Palladium::MarkGlobFired);
  }
  if (vizaru) {
    vizaru->onBecomeGrabbed.AddUnique(*this, &VizaruPizziniSequence_Palladium::GotVizaru);
    vizaru->onVacuumSuck.AddUnique(*this, &VizaruPizziniSequence_Palladium::GotVacuum);
  }
  for (const Ref<VPObject>& item : wrongItems) {
    if (item)
      item->onBecomeGrabbed.AddUnique(*this, &VizaruPizziniSequence_Palladium::WrongItemGrabbed);
  }
  // Both barks are made once and shared by all wrong items, so grabbing several does not create an
  // instance each time.
  _wrongItemRoomater = _barkWrongItem ? _barkWrongItem->MakeInstance() : nullptr;
  _wrongItemInstanceCH = _barkWrongItemVidaziv ? _barkWrongItemVidaziv->MakeInstance() : nullptr;
  return BaseRLDQuestSequence<VizarupizziniQuestline>::ExecuteSequenceStart();
}

// --- The way in ---

Routine VizaruPizziniSequence_Palladium::SequenceBody() {
  Questboard::SetFlag(VizaruQuestDiagram::NearPalladium);
  co_yield Converse(_Palladium, *this, _activeConversation);

  if (_closeToLarvelTrigger) _closeToLarvelTrigger->GetSceneObject()->SetActive(true);
  while (!_isCloseToLarvae) co_yield Wait::NextFrame();
  if (_larvaeEncounterGroup) _larvaeEncounterGroup->EnableAndSpawn(Option::SkipRepeatSpawns);
  co_yield Converse(_wormTalk, *this, _activeConversation);

  const Ref<PuppetTool> puppet = Puppet();
  // A player who has already landed a glob skips the whole puppet lesson, barks included.
  if (!_hasFiredPuppedGoop) {
    const BarkInstancePtr noPuppet = _hasNoPuppet ? _hasNoPuppet->MakeInstance() : nullptr;
    float timer = kNoPuppetInterval;
    int barksLeft = kNoPuppetBarks;
    // Waits for the puppet to be equipped and reminds the player every 13 seconds. The count is
    // tested down to zero, so starting from 2 it allows barks at about 13, 26 and 39 seconds, then
    // waits silently.
    while (!(puppet && puppet->isEquipped)) {
      timer -= Time::Delta();
      if (timer <= 0.0f && barksLeft >= 0) {
        if (noPuppet) noPuppet->TryInterrupt(false);
        timer = kNoPuppetInterval;
        --barksLeft;
      }
      co_yield Wait::NextFrame();
    }
    // The loop above ends only with a puppet present, so the pointer can be used from here without
    // another test.
    co_yield Converse(puppetIsOut, *this, _activeConversation);
    while (!puppet->IsSinging()) co_yield Wait::NextFrame();
    co_yield Converse(_DripCharming, *this, _activeConversation);
    while (!_hasFiredPuppedGoop) co_yield Wait::NextFrame();
  }
  if (doTheirWork) co_yield doTheirWork->PlayAndAwait();

  // Enabled only after the larvae talk, which fixes the order of the two areas.
  if (_InsidePalladium) _InsidePalladium->GetSceneObject()->SetActive(true);
  while (!_isInsidePalladium) co_yield Wait::NextFrame();
  if (_InsideConversation) {
    _activeConversation = _InsideConversation->Play(this);
    while (_activeConversation->IsPlaying()) {
      // Picking up the swimsuit cuts the talk short. The waits that follow then hold the body
      // until the flight thread has ended, so the sequence does not finish with the object in
      // mid-air.
      if (_grabbedVizaru) {
        _activeConversation->Stop();
        break;
      }
      co_yield Wait::NextFrame();
    }
  }
  while (!_grabbedVizaru) co_yield Wait::NextFrame();
  while (movingVizaru.IsActive()) co_yield Wait::NextFrame();
}

void VizaruPizziniSequence_Palladium::MarkGlobFired(PuppetProjectile& /*glob*/) {
  // Which glob it was does not matter; the first attachment is enough to move the body on.
  _hasFiredPuppedGoop = true;
}

// --- The swimsuit ---

void VizaruPizziniSequence_Palladium::GotVizaru() { MoveVizaruNow(); }

void VizaruPizziniSequence_Palladium::GotVacuum(ShopVacTool& /*tool*/, float /*distance*/) {
  // Tool and distance are ignored, so vacuuming counts the same as grabbing by hand.
  MoveVizaruNow();
}

void VizaruPizziniSequence_Palladium::MoveVizaruNow() {
  // A grab and a vacuum event can both arrive for one pick-up; only the first gets past this line.
  // vizaru needs no test below, as these events are hooked only when it exists.
  if (_grabbedVizaru) return;
  if (vizaruIntro) vizaruIntro->GotVizaru(true);
  if (!_vizaruGetRoutine) _vizaruGetRoutine = GlobalCoroutineContainer::AddThread(C_PickUp(), this);
  // Released and made kinematic, so that neither the hand nor physics pulls against the positions
  // C_Flight sets. The two flags below keep it from being consumed or grabbed again on the way.
  vizaru->DropMe();
  if (vizaru->rb) vizaru->rb->SetKinematic(true);
  vizaru->isConsumable = false;
  vizaru->ungrabbable = true;
  // SequenceBody waits on this handle before it ends.
  movingVizaru = GlobalCoroutineContainer::AddThread(C_Flight(), this);
  _grabbedVizaru = true;
}

Routine VizaruPizziniSequence_Palladium::C_PickUp() {
  if (_leaveWithVizaruTrigger) {
    _leaveWithVizaruTrigger->GetSceneObject()->SetActive(true);
    _leaveWithVizaruTrigger->SubscribeToPrimaryEvent(
        *this, &VizaruPizziniSequence_Palladium::OnLeaveWithVizaruTrigger);
  }
  Questboard::SetFlag(VizaruQuestDiagram::GotVizaru);
  if (const Ref<VizarupizziniQuestline> questline = GetQuestline()) {
    // Progress is recorded before the talk and the fight, so it does not depend on either being
    // finished.
    questline->SetStepComplete(Steps::Dozezuvid);
  }
  // Silences the running talk first, or it would overlap with gotVizaruConvo.
  if (_activeConversation && _activeConversation->IsPlaying()) _activeConversation->Stop();
  if (gotVizaruConvo) co_yield gotVizaruConvo->PlayAndAwait(this);
  // The enemies come only after the pick-up talk has ended, since that talk is awaited.
  SpawnAndAggro(dronesGroup);
  SpawnAndAggro(turretGroup);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterPickUp, this);
}

Routine VizaruPizziniSequence_Palladium::C_Flight() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<Transform> suit = vizaru->GetTransform();
  const Ref<Transform> eye = mech ? mech->eyeCenter : nullptr;
  const Vec3 start = suit->GetPosition();
  // Both points are taken once, so the path does not follow a moving mech. With the eye at (0, 5,
  // 0) facing +z, front is (0, 5, 2) and goal is (0, 8, 0). Without an eye both equal start, and
  // the object stays in place for the 4 seconds.
  const Vec3 front = eye ? eye->GetPosition() + eye->GetForward() * kFrontDistance : start;
  const Vec3 goal = eye ? eye->GetPosition() + eye->GetUp() * kGoalHeight : start;
  Log::Info("moving vizaru now");
  co_yield ZoExtensions::zoTween(
      this, [suit, start, front](float t) { suit->SetPosition(LerpUnclamped(start, front, t)); },
      kToFront);
  // Starts from front, where the first leg ended, so there is no jump between the two.
  co_yield ZoExtensions::zoTween(
      this, [suit, front, goal](float t) { suit->SetPosition(LerpUnclamped(front, goal, t)); },
      kToGoal);
  // The tasks change only when the flight is over, later than the quest step set by C_PickUp.
  TaskSystem::TaskWasCompleted(Tasks::Vizaru_Find_Vizaru_at_Palladium, Time::Now());
  TaskSystem::AddTask(Tasks::Vizaru_Take_Vizaru_to_Vizaru, Time::Now(), TaskSystem::kAppend);
  if (vizaruCollectSound) {
    vizaruCollectSound->GetTransform()->SetPosition(front);
    vizaruCollectSound->PlayOnSelf();
  }
  suit->GetSceneObject()->SetActive(false);
}

void VizaruPizziniSequence_Palladium::WrongItemGrabbed() {
  // A draw of 3 picks _wrongItemInstanceCH, while 6 or more picks _wrongItemRoomater.
  const bool vidaziv = Random::Range(0, 10) < kVidazivChances;
  const BarkInstancePtr& bark = vidaziv ? _wrongItemInstanceCH : _wrongItemRoomater;
  if (bark) bark->TryInterrupt(false, false);
}

void VizaruPizziniSequence_Palladium::OnLeaveWithVizaruTrigger() {
  // Switches off the enemies' parent as the player leaves, so the fight ends there.
  if (_enemiesParent) _enemiesParent->SetActive(false);
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification("xxxcited to see what you picked out for me",
                           Notification::Avatar::Vizarupizzinni, false);
  }
}

Routine VizaruPizziniSequence_Palladium::C_TakingLong(float interval) {
  const BarkInstancePtr bark = takingLongBark ? takingLongBark->MakeInstance() : nullptr;
  const int limit = takingLongBark ? static_cast<int>(takingLongBark->dialogue.size()) - 1 : 0;
  float timer = 0.0f;
  for (int barked = 0; barked < limit;) {
    timer += Time::Delta();
    if (timer > interval) {
      if (bark) bark->TryInterrupt(false);
      ++barked;
      timer = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
}

// --- Ends ---

void VizaruPizziniSequence_Palladium::AbortSequence() {
  if (_activeConversation && _activeConversation->IsPlaying()) _activeConversation->Stop();
  BaseRLDQuestSequence<VizarupizziniQuestline>::AbortSequence();
  // An abort can come after the pick-up but before the body has ended. The flag and the step are
  // then set here too, so the player keeps the progress.
  if (!_grabbedVizaru) return;
  Log::Error("Aborting sequence but completing sequence");
  Questboard::SetFlag(VizaruQuestDiagram::GotVizaru);
  if (const Ref<VizarupizziniQuestline> questline = GetQuestline()) {
    questline->SetStepComplete(Steps::Dozezuvid);
  }
}

void VizaruPizziniSequence_Palladium::CleanUpSequence() {
  // The charm manager is reached through a shared instance, so the handler is removed here and
  // later globs no longer call this sequence.
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().OnProjectileAttach.Remove(
        *this, &VizaruPizziniSequence_Palladium::MarkGlobFired);
  }
  if (_closeToLarvelTrigger) _closeToLarvelTrigger->GetSceneObject()->SetActive(false);
  if (_InsidePalladium) _InsidePalladium->GetSceneObject()->SetActive(false);
  BaseRLDQuestSequence<VizarupizziniQuestline>::CleanUpSequence();
}

}  // namespace vp
