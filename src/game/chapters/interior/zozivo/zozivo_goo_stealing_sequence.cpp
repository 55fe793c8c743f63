/*
 * Runs the quest line in which Zozivo, who appears in the vents, asks the player to steal goo,
 * swallows it and enables the vacuum's hacked tool. After Initialize, a per-frame check tests
 * progress flags kept by the quest manager and files at most one request with the sequence
 * scheduler. When the scheduler plays it, the matching coroutine beat moves Zozivo, speaks the
 * lines, records progress and ends the request. The stored request acts as a lock between these
 * steps: no new beat is asked for until a finished beat, an abort or a lapse clears it.
 */
#include "game/chapters/interior/zozivo/zozivo_goo_stealing_sequence.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/chapters/interior/quietplace/quiet_place_save_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/interior/zozivo_hologram_object.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/collections/random_choice.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/behaviors/small_behaviors.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using Milestone = VPMilestone;
using Scheduler = InteriorSequenceScheduler;

// The names are also lookup keys: ReleaseLapsedRequest finds a request in the scheduler by its
// name, and PlayerLetGoOfHeldGooInsideBatteryRoom recognises section 2 by kSection2. Each beat
// therefore needs a name of its own.
constexpr std::string_view kIntroAPt1 = "ZozivoGooStealingIntroAPt1";
constexpr std::string_view kIntroAPt2 = "ZozivoGooStealingIntroAPt2";
constexpr std::string_view kIntroB = "ZozivoGooStealingIntroB";
constexpr std::string_view kSection2 = "ZozivoGooStealingSection2";
constexpr std::string_view kSection3 = "ZozivoGooStealingSection3";
constexpr std::string_view kBatteryRoomName = "ROOM_BATTERY";
constexpr Vec3 kSwallowedScale{0.2f, 0.2f, 0.2f};
constexpr float kStatusDelay = 1.0f;
constexpr float kHideAndComeBackSeconds = 0.5f;

bool InRange(Milestone min, Milestone max) {
  return VPGlobals::I->milestones->IsCurrentMilestoneInRange(min, max);
}

Ref<Transform> PlayerHead() { return VPCameraAccess::Get().GetDataBodyHeadTransform(); }

bool Grabbed(const Ref<VPObject>& goo) { return goo && goo->GetNumGrabbers() > 0; }

}  // namespace

VP_DESCRIBE(ZozivoGooStealingSequence, BaseZozivoQuestSequence) {
  VP_FIELDS(_gooHeldAccumulatedTimeBarkTimeThreshold, _dg_GOOA_a_btr_IntroA, _dg_GOOA_b_btr_IntroB,
            _dg_GOOA_c_btr_RequestStealGooPt1, _dg_GOOA_c_btr_RequestStealGooPt2,
            _dg_GOOA_c_btr_RequestStealGooPt3, _dg_GOOA_d_btr_IntroARemindPlayerAlreadyStolenGoo,
            _dg_GOOA_d_btr_IntroARemindPlayerNotYetStolenGoo, _dg_GOOA_e_btr_PopOutGrate,
            _dg_GOOA_e_btr_RefuseGiveGoo1, _dg_GOOA_e_btr_RefuseGiveGoo2,
            _dg_GOOA_f_btr_InitiateReconstitutionPt1, _dg_GOOA_f_btr_InitiateReconstitutionPt2,
            _dg_GOOA_f_btr_InitiateReconstitutionPt3, _dg_GOOA_f_btr_VacuumMeSomeGoo,
            _dg_GOOA_g_btr_generic, _dg_GOOA_g_btr_specific, _dg_GOOA_g_btr_barks,
            _dg_holdingOntoGooTooLongBarks, _bc_GOOA_b_btr_PlayerHesitatesBarks,
            _stolenGooWarnedAlready, _givenGooWarnedAlready);
  VP_OPERATIONS(EnableVacuumingOfGoo, ForceAbortSequence);
  VP_READOUT("request", self.RequestInQueueOrPlaying() ? self.RequestInQueueOrPlaying()->Name
                                                       : std::string("none"));
}

// --- Start ---

void ZozivoGooStealingSequence::Initialize(Ref<InteriorQuestManager> manager) {
  _manager = manager;
  // Baseline for section 3, which needs more goo than this, so goo collected before Initialize
  // does not count: starting at 40, a total of 40 holds the beat back and 41 lets it through.
  _initialGooCollected = Duzu9000::i ? Duzu9000::i->GetCollectedGoo() : 0.0f;
  SetupRat();
  startTime = Time::Now();
  initialized = true;
  Runner::AddThread(C_StatusReport(), this);
}

// --- What the beats wait for ---

bool ZozivoGooStealingSequence::PlayerCompletedVacuumTutorial() const {
  // Two ranges that both begin at START split the milestones three ways. Up to the plaza escape
  // the answer is no, past the quiet place it is yes, and in between the saved step of the quiet
  // place decides.
  if (InRange(Milestone::START, Milestone::_040_PlazaEscape)) return false;
  if (!InRange(Milestone::START, Milestone::_050_QuietPlace)) return true;
  Ref<QuietPlaceSaveManager> saves = _quietPlaceSaveManager;
  if (!saves && !VPSceneSaveManagerBase::TryGet(saves)) {
    Log::Error("In QuietPlace milestone but could not find the QuietPlace save manager!");
    return false;
  }
  const_cast<ZozivoGooStealingSequence*>(this)->_quietPlaceSaveManager = saves;
  const auto step = saves->GetData()->activeSequence;
  return step == QuietPlaceSaveData::ActiveSequence::FinishedAll ||
         step == QuietPlaceSaveData::ActiveSequence::SpaReception;
}

bool ZozivoGooStealingSequence::PlayerInBatteryRoom() const {
  return _manager && _manager->PlayerHasBeenInsideBatteryRoomForShortPeriod();
}

Ref<VPObject> ZozivoGooStealingSequence::StealableGoo() const {
  const Ref<InteriorSequenceServerRoomController> server =
      _manager ? _manager->ServerRoomController() : nullptr;
  return server ? server->StealableGooObject() : nullptr;
}

bool ZozivoGooStealingSequence::PlayerIsHoldingGooFromServerRoom() const {
  return Grabbed(StealableGoo());
}

bool ZozivoGooStealingSequence::ShouldEnableGooInServerRoom() const {
  const Ref<VPObject> goo = StealableGoo();
  const Ref<InteriorSequenceServerRoomController> server = _manager->ServerRoomController();
  // While Daverud takes the goo back it stays put away in his drawer, and once Zozivo has eaten it
  // in section 2 it is gone.
  return _manager->GetGooStealingSection1Completed() &&
         !_manager->GetGooStealingSection2Completed() && goo &&
         !goo->GetSceneObject()->IsActiveSelf() && !(server && server->IsTakingGooBack()) &&
         !section2Beat.IsActive();
}

// Looks at the present only: section 2 is the playing request, the player is in the battery room
// and nobody grips the goo. It does not check where the goo lies, and a missing goo also counts as
// let go, which ends the waits in C_Section2.
bool ZozivoGooStealingSequence::PlayerLetGoOfHeldGooInsideBatteryRoom() const {
  const auto scheduler = Scheduler::Find();
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  return scheduler && scheduler->GetCurrentlyPlayingRequest() &&
         scheduler->GetCurrentlyPlayingRequest()->Name == kSection2 && rooms &&
         rooms->currentInsideRoom &&
         rooms->currentInsideRoom->GetSceneObject()->GetName() == kBatteryRoomName &&
         !Grabbed(StealableGoo());
}

// Part 1 of intro A is only for a player who has not finished hot yoga. Once yoga is done with
// part 1 unplayed, RequirementsMetIntroB takes over. Both check the section 1 flag, as either
// intro leads into C_Section1.
bool ZozivoGooStealingSequence::RequirementsMetIntroAPt1() const {
  return PlayerCompletedVacuumTutorial() && PlayerInBatteryRoom() &&
         !InteriorQuestManager::PlayerCompletedHotYogaMainSequence() &&
         !_manager->GetGooStealingSection1Completed() &&
         !_manager->GetGooStealingIntroAPt1Completed() &&
         InteriorQuestManager::PlayerBeforeGooStealingDeadline();
}

// Does not ask about section 2, so this part can play before or after the goo is handed over;
// C_IntroAPt2 picks its line to suit.
bool ZozivoGooStealingSequence::RequirementsMetIntroAPt2() const {
  return _manager->GetGooStealingIntroAPt1Completed() &&
         InteriorQuestManager::PlayerCompletedHotYogaMainSequence() &&
         !_manager->GetGooStealingIntroAPt2Completed() &&
         InteriorQuestManager::PlayerBeforeGooStealingDeadline();
}

bool ZozivoGooStealingSequence::RequirementsMetIntroB() const {
  return !_manager->GetGooStealingIntroAPt1Completed() &&
         InteriorQuestManager::PlayerCompletedHotYogaMainSequence() &&
         !_manager->GetGooStealingSection1Completed() &&
         InteriorQuestManager::PlayerBeforeGooStealingDeadline();
}

bool ZozivoGooStealingSequence::RequirementsMetSection2() const {
  return _manager->GetGooStealingSection1Completed() && PlayerIsHoldingGooFromServerRoom() &&
         !_manager->GetGooStealingSection2Completed() &&
         InteriorQuestManager::PlayerBeforeGooStealingDeadline();
}

bool ZozivoGooStealingSequence::RequirementsMetSection3() const {
  return _manager->GetGooStealingSection2Completed() &&
         !_manager->ImportantGooGrindingSequenceExists() &&
         !_manager->GetGooStealingSection3Completed() &&
         Duzu9000::i->GetCollectedGoo() > _initialGooCollected &&
         MechControlCenter::IsPlayerInControlArea &&
         InteriorQuestManager::PlayerBeforeGooGrindingAndHeadsetDeadline();
}

// --- Every frame ---

void ZozivoGooStealingSequence::EveryFrame() {
  if (!initialized || Time::Now() - startTime < kStartDelay || !_manager) return;
  // A true answer implies a non-null goo, so the second lookup is dereferenced directly. This
  // stands above the scheduler checks so that the goo can reappear even while a request is queued
  // or playing.
  if (ShouldEnableGooInServerRoom()) StealableGoo()->GetSceneObject()->SetActive(true);
  NagWhileGooIsHeld();
  // Runs before the test of the request slot, so a slot freed here can be filled again in the same
  // frame.
  ReleaseLapsedRequest();
  const auto scheduler = Scheduler::Find();
  if (!scheduler || !scheduler->ForegroundInteriorSequenceCanBeTriggered() ||
      _requestInQueueOrPlaying) {
    return;
  }
  // The order decides when several predicates hold. With part 1 and yoga done and the goo in hand
  // before the deadline, both section 2 and part 2 qualify; section 2 goes first, and part 2 can
  // follow with the line for goo already stolen.
  if (RequirementsMetIntroAPt1()) {
    RequestIntroAPt1();
  } else if (RequirementsMetSection2()) {
    RequestSection2();
  } else if (RequirementsMetIntroAPt2()) {
    RequestIntroAPt2();
  } else if (RequirementsMetIntroB()) {
    RequestIntroB();
  } else if (RequirementsMetSection3()) {
    RequestSection3();
  }
}

void ZozivoGooStealingSequence::NagWhileGooIsHeld() {
  if (!PlayerIsHoldingGooFromServerRoom()) return;
  // The sum runs on over every grab.
  _gooHeldAccumulatedTimeForBarks += Time::Delta();
  // With a threshold of 20 seconds, a first grab of 12 seconds stays silent and the next one
  // passes the mark after just over 8 more.
  if (_gooHeldAccumulatedTimeForBarks <= _gooHeldAccumulatedTimeBarkTimeThreshold) return;
  // The count restarts before the voice is checked, so without a voice or barks the reminder is
  // skipped until another full interval has passed.
  _gooHeldAccumulatedTimeForBarks = 0.0f;
  if (Voice() && !_dg_holdingOntoGooTooLongBarks.empty()) {
    Voice()->QueueDialogue(ExtensionMethods::GetRandom(_dg_holdingOntoGooTooLongBarks));
  }
}

void ZozivoGooStealingSequence::ReleaseLapsedRequest() {
  // A request dropped from the queue without its callbacks would hold back every later beat.
  const auto scheduler = Scheduler::Find();
  if (_requestInQueueOrPlaying && scheduler &&
      !scheduler->SequenceWithNameExists(_requestInQueueOrPlaying->Name)) {
    _requestInQueueOrPlaying = nullptr;
  }
}

// --- Requests ---

void ZozivoGooStealingSequence::MakeRequest(std::string name, float priority,
                                            void (ZozivoGooStealingSequence::*play)()) {
  // The caller must have made sure that a scheduler exists, as EveryFrame does. The captured
  // reference is tested when a callback runs, since the component may be gone by then.
  const Ref<ZozivoGooStealingSequence> self = this;
  _requestInQueueOrPlaying = std::make_shared<InteriorSequenceRequest>(
      std::move(name), priority, std::vector<Roommate>{},
      [self, play] {
        if (self) (self.Get()->*play)();
      },
      [self] {
        if (self) self->ForceAbortSequence();
      },
      InteriorSequenceRequest::InteriorSequenceType::Foreground);
  Scheduler::Find()->RequestInteriorSequence(_requestInQueueOrPlaying, false);
}

void ZozivoGooStealingSequence::RequestIntroAPt1() {
  MakeRequest(std::string(kIntroAPt1), Scheduler::k_GooGrindingPriority,
              &ZozivoGooStealingSequence::PlayIntroAPt1);
}
void ZozivoGooStealingSequence::RequestIntroAPt2() {
  MakeRequest(std::string(kIntroAPt2), Scheduler::k_GooGrindingPriority,
              &ZozivoGooStealingSequence::PlayIntroAPt2);
}
void ZozivoGooStealingSequence::RequestIntroB() {
  MakeRequest(std::string(kIntroB), Scheduler::k_GooGrindingPriority,
              &ZozivoGooStealingSequence::PlayIntroB);
}
void ZozivoGooStealingSequence::RequestSection2() {
  MakeRequest(std::string(kSection2), Scheduler::k_GooGrindingPriority,
              &ZozivoGooStealingSequence::PlaySection2);
}
void ZozivoGooStealingSequence::RequestSection3() {
  MakeRequest(std::string(kSection3), Scheduler::k_CriticalPathSequencePriority,
              &ZozivoGooStealingSequence::PlaySection3);
}

// The Play methods start their beats here so that ForceAbortSequence has a handle to stop.
// C_Section1 runs inside the intros and needs no handle of its own.
void ZozivoGooStealingSequence::StartBeat(Routine beat) {
  beatRoutine = Runner::AddThread(std::move(beat), this);
  currentRoutine = beatRoutine;
}

void ZozivoGooStealingSequence::PlayIntroAPt1() { StartBeat(C_IntroAPt1()); }
void ZozivoGooStealingSequence::PlayIntroAPt2() { StartBeat(C_IntroAPt2()); }
void ZozivoGooStealingSequence::PlayIntroB() { StartBeat(C_IntroB()); }
void ZozivoGooStealingSequence::PlaySection2() {
  StartBeat(C_Section2());
  // ShouldEnableGooInServerRoom watches this handle. C_Section2 switches the goo off well before
  // it sets the completed flag, and without the handle EveryFrame would switch the goo on again in
  // between.
  section2Beat = beatRoutine;
}
void ZozivoGooStealingSequence::PlaySection3() { StartBeat(C_Section3()); }

// The slot is emptied before SetSequenceEnded runs, so code reacting to the end finds it free, and
// a second call does nothing.
void ZozivoGooStealingSequence::EndRequest() {
  if (const auto request = std::exchange(_requestInQueueOrPlaying, nullptr)) {
    request->SetSequenceEnded();
  }
}

// Leaves the completed flags alone: a beat stopped before it set its flag can be requested again,
// from its first line, once its requirements hold.
void ZozivoGooStealingSequence::ForceAbortSequence() {
  beatRoutine.StopIfActive();
  if (RatNpc) {
    Runner::AddThread(RatNpc->TryToHide(), this);
    RatNpc->HideOnColliderEnter = true;
  }
  // The beat may have been stopped while it held the room locked, and its own unlock will then
  // never run.
  if (_manager) _manager->SetBatteryRoomLocked(false);
  _requestInQueueOrPlaying = nullptr;
}

// --- Helpers of the beats ---

Ref<VPDialogueSource> ZozivoGooStealingSequence::Voice() const {
  return RatNpc ? RatNpc->dialogueSource : nullptr;
}

RoutineHandle ZozivoGooStealingSequence::Appear(Ref<RatVent> vent) {
  return Runner::AddThread(RatNpc->AppearInVent(vent), RatNpc);
}

RoutineHandle ZozivoGooStealingSequence::Hide() {
  return Runner::AddThread(RatNpc->TryToHide(), RatNpc);
}

Vec3 ZozivoGooStealingSequence::GetPositionBetweenZozivoEyeAndPlayerHead() const {
  const Ref<Transform> head = PlayerHead();
  if (!RatNpc || !RatNpc->eye || !head) return GetTransform()->GetPosition();
  return (RatNpc->eye->GetPosition() + head->GetPosition()) * 0.5f;
}

// Grows in proportion to the distance, held between 0.1 and 1. If the factor were 0.5, a distance
// of 0.1 m would give 0.05 and be raised to 0.1, 1 m would give 0.5, and 3 m would be cut to 1.
// Without both end points the size is 1.
float ZozivoGooStealingSequence::GetSizeOfHologramFromDistance() const {
  const Ref<Transform> head = PlayerHead();
  if (!RatNpc || !RatNpc->eye || !head) return 1.0f;
  return Math::Clamp(
      Distance(RatNpc->eye->GetPosition(), head->GetPosition()) * kHologramSizePerMetre, 0.1f,
      1.0f);
}

void ZozivoGooStealingSequence::EnableVacuumingOfGoo() {
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech; mech && mech->vacuumTool) {
    mech->vacuumTool->EnableHackedTool(true);
  }
}

// --- The beats ---

Routine ZozivoGooStealingSequence::C_IntroAPt1() {
  // Yoga may have been finished while the request waited in the queue. Leaving here without
  // setting a flag lets RequirementsMetIntroB bring on intro B instead.
  if (InteriorQuestManager::PlayerCompletedHotYogaMainSequence()) {
    EndRequest();
    co_return;
  }
  _manager->SetBatteryRoomLocked(true);
  _manager->SwitchToZozivoMusic();
  RatNpc->HideOnColliderEnter = false;
  co_yield Appear(_batteryRoomWallVent);
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_a_btr_IntroA);
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  co_yield C_Section1();
  _manager->SetGooStealingIntroAPt1Completed(true);
  RatNpc->HideOnColliderEnter = true;
  EndRequest();
}

Routine ZozivoGooStealingSequence::C_IntroAPt2() {
  RatNpc->HideOnColliderEnter = false;
  co_yield Runner::SafeWaitForSeconds(3.0f, this);
  co_yield Appear(_mainRoomWallVent);
  co_yield Voice()->PlayAndAwaitDialogue(_manager->GetGooStealingSection2Completed()
                                             ? _dg_GOOA_d_btr_IntroARemindPlayerAlreadyStolenGoo
                                             : _dg_GOOA_d_btr_IntroARemindPlayerNotYetStolenGoo);
  co_yield Hide();
  RatNpc->HideOnColliderEnter = true;
  // The flag goes first, because EveryFrame could file the same beat again as soon as EndRequest
  // frees the slot.
  _manager->SetGooStealingIntroAPt2Completed(true);
  EndRequest();
}

Routine ZozivoGooStealingSequence::C_IntroB() {
  co_yield Appear(_mainRoomWallVent);
  RatNpc->HideOnColliderEnter = false;
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_b_btr_IntroB);
  co_yield Appear(_batteryRoomWallVent);
  co_yield Hide();
  for (float waited = 0.0f; !PlayerInBatteryRoom() && waited < kIntroBPatience;
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  // Takes the second entry, so ScurryingVents must hold at least two.
  co_yield Runner::AddThread(RatNpc->MoveAlongVent(ScurryingVents.at(1), false, true), RatNpc);
  _callToBatteryRoomBarksInstance = _bc_GOOA_b_btr_PlayerHesitatesBarks
                                        ? _bc_GOOA_b_btr_PlayerHesitatesBarks->MakeInstance()
                                        : nullptr;
  // Has no time limit: the beat, and with it the request slot, stays taken until the player comes.
  // Each bark is followed by a gap that ends early on arrival. Without a bark container the loop
  // waits in silence.
  while (!PlayerInBatteryRoom()) {
    if (_callToBatteryRoomBarksInstance) _callToBatteryRoomBarksInstance->TryInterrupt();
    co_yield Wait::NextFrame();
    for (float waited = 0.0f; !PlayerInBatteryRoom() && waited < kHesitationBarkGap;
         waited += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
  }
  // Lets a bark in progress finish, so that it does not run into the lines of section 1.
  while (_callToBatteryRoomBarksInstance && _callToBatteryRoomBarksInstance->IsPlaying()) {
    co_yield Wait::NextFrame();
  }
  _callToBatteryRoomBarksInstance = nullptr;
  co_yield Appear(_batteryRoomWallVent);
  co_yield C_Section1();
  RatNpc->HideOnColliderEnter = true;
  EndRequest();
}

// Shared by part 1 of intro A and by intro B, and awaited as part of the calling beat, which is
// left to end the request.
Routine ZozivoGooStealingSequence::C_Section1() {
  RatNpc->HideOnColliderEnter = false;
  _manager->SetBatteryRoomLocked(true);
  _manager->SwitchToZozivoMusic();
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_c_btr_RequestStealGooPt1);
  co_yield Runner::AddThread(RatNpc->HideAndComeBack(kHideAndComeBackSeconds), RatNpc);
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_c_btr_RequestStealGooPt2);
  co_yield Runner::AddThread(RatNpc->HideAndComeBack(kHideAndComeBackSeconds), RatNpc);
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_c_btr_RequestStealGooPt3);
  co_yield Hide();
  RatNpc->HideOnColliderEnter = true;
  _manager->SetBatteryRoomLocked(false);
  // From here on ShouldEnableGooInServerRoom can switch the goo on, so it does not turn up before
  // Zozivo has finished asking for it.
  _manager->SetGooStealingSection1Completed(true);
  _manager->SwitchFromInteriorSequenceMusicToPreviousMusic();
}

// The request is filed while the goo is in the player's hand, possibly far from the battery room,
// so the beat first waits, without limit, for them to get there.
Routine ZozivoGooStealingSequence::C_Section2() {
  while (!PlayerInBatteryRoom()) co_yield Wait::NextFrame();
  _manager->SwitchToZozivoMusic();
  co_yield Appear(_batteryRoomWallVent);
  RatNpc->HideOnColliderEnter = false;
  // NagWhileGooIsHeld queues reminders on this same voice, and they could otherwise still be
  // waiting when the next line is asked for.
  Voice()->StopAndRemoveAllDialogueFromQueue();
  co_yield Wait::NextFrame();
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_e_btr_PopOutGrate);

  // Two timed waits, each cut short when the goo is let go. If they were 10 and 15 seconds, a
  // player who never lets go would hear the first refusal line at 10 and the second at 25, when
  // the goo is taken anyway.
  for (float waited = 0.0f;
       !PlayerLetGoOfHeldGooInsideBatteryRoom() && waited < kRefuseFirstSeconds;
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  if (!PlayerLetGoOfHeldGooInsideBatteryRoom()) {
    Voice()->StopAndRemoveAllDialogueFromQueue();
    Voice()->PlayDialogueImmediately(_dg_GOOA_e_btr_RefuseGiveGoo1);
    for (float waited = 0.0f;
         !PlayerLetGoOfHeldGooInsideBatteryRoom() && waited < kRefuseSecondSeconds;
         waited += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
    if (!PlayerLetGoOfHeldGooInsideBatteryRoom()) {
      Voice()->StopAndRemoveAllDialogueFromQueue();
      Voice()->PlayDialogueImmediately(_dg_GOOA_e_btr_RefuseGiveGoo2);
    }
  }
  // May be null; C_TakeTheGoo then returns at once and the scene plays on without the goo.
  const Ref<VPObject> goo = StealableGoo();
  co_yield C_TakeTheGoo(goo);

  co_yield Appear(_batteryRoomWallVent);
  _manager->SetBatteryRoomLocked(true);
  Voice()->StopAndRemoveAllDialogueFromQueue();
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_f_btr_InitiateReconstitutionPt1);
  if (goo) goo->GetSceneObject()->SetActive(false);
  // Read before Hide, while he is still in the vent, so that he can come back in the same one.
  const Ref<RatVent> rememberedVent = RatNpc->CurrentVent();
  co_yield Hide();
  if (const Ref<InteriorSequenceBatteryRoomController> room = _manager->BatteryRoomController()) {
    room->PlayZozivoChurnSound();
  }
  co_yield Runner::SafeWaitForSeconds(kChurnSeconds, this);
  co_yield Appear(rememberedVent);
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_f_btr_InitiateReconstitutionPt2);
  const Ref<SceneObject> hologramObject = _manager->VacuumHologramObject();
  const Ref<ZozivoHologramObject> hologram =
      hologramObject ? hologramObject->FindComponent<ZozivoHologramObject>() : nullptr;
  if (hologram) hologram->TurnOn(this);
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_f_btr_InitiateReconstitutionPt3);
  if (hologram) hologram->TurnOff();
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_f_btr_VacuumMeSomeGoo);
  EnableVacuumingOfGoo();
  _manager->SetBatteryRoomLocked(false);
  co_yield Hide();
  // Opens the way to section 3 and, once this beat's handle is no longer active, takes over from
  // it in keeping the goo switched off.
  _manager->SetGooStealingSection2Completed(true);
  EndRequest();
  _manager->SwitchFromInteriorSequenceMusicToPreviousMusic();
}

Routine ZozivoGooStealingSequence::C_TakeTheGoo(Ref<VPObject> goo) {
  if (!goo) co_return;
  // A hand that still holds it lets go before it flies.
  goo->DropMe();
  // Keeps a hand from catching the goo again in mid-flight.
  goo->ungrabbable = true;
  const Ref<NoisyGrabbedObject> noisy = goo->FindComponent<NoisyGrabbedObject>();
  Log::Info("Found noisyGrabbedObjectComponent? {0}", noisy ? "True" : "False");
  const Ref<Transform> gooTransform = goo->GetTransform();
  const Vec3 startScale = gooTransform->GetLocalScale();
  const Vec3 startPosition = gooTransform->GetPosition();
  bool soundPlayed = false;
  for (float elapsed = 0.0f; elapsed < kGooFlightSeconds; elapsed += Time::Delta()) {
    // Repeated every frame, so physics, colliders or the object itself, if switched back on during
    // the flight, are off again a frame later.
    goo->usePhysics = false;
    for (const Ref<Collider>& collider :
         goo->FindAllInChildren<Collider>(Search::IncludeInactive)) {
      collider->SetEnabled(false);
    }
    goo->SetEnabled(false);
    const float p = elapsed / kGooFlightSeconds;
    // Read anew each frame so that the goo follows a moving target; his own position stands in for
    // a missing eye.
    const Vec3 eye = RatNpc->eye ? RatNpc->eye->GetPosition() : RatNpc->position();
    // Size eases with the cube of the progress and position with its fifth power. Halfway through,
    // a start scale of 1 has gone an eighth of the way to 0.2, which is 0.9, while the goo has
    // covered about 3 percent of the path. At 0.9 of the time it has covered about 59 percent, so
    // it seems to be sucked in at the end.
    gooTransform->SetLocalScale(Lerp(startScale, kSwallowedScale, Easing::easeInCubic(0, 1, p)));
    gooTransform->SetPosition(Lerp(startPosition, eye, Easing::easeInQuint(0, 1, p)));
    if (!soundPlayed && Distance(gooTransform->GetPosition(), eye) < kGooSoundDistance) {
      soundPlayed = true;
      if (noisy) {
        Log::Info("playing a goo sound");
        noisy->PlayOnGrabInitializedAudioEvent();
      }
    }
    co_yield Wait::NextFrame();
  }
  // Progress stays below 1 inside the loop, so the goo stops just short of its goal. Zero scale
  // hides it until C_Section2 deactivates it after the next line.
  gooTransform->SetLocalScale(Vec3::Zero());
}

Routine ZozivoGooStealingSequence::C_Section3() {
  if (VPGlobals::GetBodyMode() == BodyMode::Data) co_yield Appear(_mainRoomWallVent);
  if (const Ref<MechUI> display = MechUI::GetInstance()) {
    display->EnableFleetingTutorialGraphic(MechUI::TutorialGraphic::ThumbstickPush,
                                           VPInput::Hand::right, kThumbstickGraphicSeconds);
  }
  co_yield Voice()->PlayAndAwaitDialogue(_dg_GOOA_g_btr_generic);
  _manager->SetGooStealingSection3Completed(true);
  // Ends the request before he hides, so the slot is free during his exit. The flag above is
  // already set, which keeps this beat from being filed again.
  EndRequest();
  co_yield Hide();
}

// --- Status ---

Routine ZozivoGooStealingSequence::C_StatusReport() {
  // A single report per Initialize, not a loop. In the _060_RezovudovWellness milestone it also
  // waits, without limit, for the spa level controller before the predicates are read.
  co_yield Runner::SafeWaitForSeconds(kStatusDelay, this);
  if (VPGlobals::I->milestones->GetCurrentMilestone() == Milestone::_060_RezovudovWellness) {
    while (!SpaLevelController::i) co_yield Wait::NextFrame();
  }
  const std::string status = ComposeStatus();
  if (status != lastStatus) {
    lastStatus = status;
    if (_manager) _manager->VerboseLog(status);
  }
}

std::string ZozivoGooStealingSequence::ComposeStatus() const {
  const auto yes = [](bool value) { return value ? "True" : "False"; };
  const std::pair<const char*, bool> lines[] = {
      {"RequirementsMetIntroAPt1? {0}", RequirementsMetIntroAPt1()},
      {"RequirementsMetIntroAPt2? {0}", RequirementsMetIntroAPt2()},
      {"RequirementsMetIntroB? {0}", RequirementsMetIntroB()},
      {"RequirementsMetSection2? {0}", RequirementsMetSection2()},
      {"RequirementsMetSection3? {0}", RequirementsMetSection3()},
      {"PlayerCompletedVacuumTutorial? {0}", PlayerCompletedVacuumTutorial()},
      {"PlayerCompletedHotYoga? {0}", InteriorQuestManager::PlayerCompletedHotYogaMainSequence()},
      {"ShouldEnableGooInServerRoom? {0}", ShouldEnableGooInServerRoom()},
      {"PlayerHasStolenGooFromServerRoom? {0}", PlayerIsHoldingGooFromServerRoom()},
      {"PlayerLetGoOfHeldGooInsideBatteryRoom? {0}", PlayerLetGoOfHeldGooInsideBatteryRoom()},
      {"PlayerBeforeGooStealingDeadline? {0}",
       InteriorQuestManager::PlayerBeforeGooStealingDeadline()},
  };
  std::string text;
  for (const auto& [format, value] : lines) {
    // The format string comes from the table at run time, so fmt cannot check it during
    // compilation and needs fmt::runtime to accept it.
    text += fmt::format(fmt::runtime(format), yes(value));
    text += '\n';
  }
  return text;
}

}  // namespace vp
