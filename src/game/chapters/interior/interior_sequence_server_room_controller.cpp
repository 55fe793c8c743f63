/*
 * Turns story progress into one of the server room's visual states and runs the goo's cycle of
 * growing, being held and being taken back. InitializeFromInteriorQuestManager must come first,
 * since the state is computed from the quest manager's flags and EveryFrame idles without it.
 * Entering Stealable starts C_GrowGoo; from then on EveryFrame watches the player's grip, which
 * can trigger a bark or C_TakeBackGoo, and the latter ends by growing the goo again.
 */
#include "game/chapters/interior/interior_sequence_server_room_controller.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_npc_locomotion.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/core/collections/random_choice.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using State = InteriorSequenceServerRoomController::GooStealingServerVisualState;

/// Seconds that Daverud keeps looking at the player who held the goo.
constexpr float kCaughtLookSeconds = 2.0f;
constexpr float kTakeBackPause = 1.0f;

}  // namespace

VP_DESCRIBE(InteriorSequenceServerRoomController, Component) {
  VP_FIELDS(_stealableGooObject, _stealableGooStartParent, _stealableGooStartPosition,
            _npcMoveTarget_ServerRoom, _playerMoveTarget_ServerRoom,
            _npcLookTarget_ServerRoomMissingGoo, _daverudDialogueCaughtWithGooList,
            _dgZozivoBarkingForGoo, OnSetPreStealingVisuals, OnSetStealableVisuals,
            OnSetStolenVisuals, OnSetPostStealingVisuals);
  VP_OPERATIONS(UpdateServerRoomVisualStateIfChanged, ResetTimer);
  VP_READOUT("visualState", self.GetVisualState());
}

// The manager is stored first because ComputeState reads it, and the goo is hidden before the
// state is applied because Stealable shows it again. Daverud and Zozivo may each be missing:
// without Daverud nobody takes the goo back, without Zozivo nobody barks for it.
void InteriorSequenceServerRoomController::InitializeFromInteriorQuestManager(
    Ref<InteriorQuestManager> manager) {
  _questManager = manager;
  if (const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find()) {
    if (const Ref<RoommateBrain> brain = coordinator->GetRoommate(Roommate::Daverud)) {
      _daverudNpc = brain->npc.As<DaverudNpc>();
    }
  }
  Ref<VPNpc> zozivo;
  if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) {
    RatNpc = zozivo->FindComponent<RoroRat>();
  }
  InitializeGooObject();
  UpdateServerRoomVisualStateIfChanged();
}

void InteriorSequenceServerRoomController::InitializeGooObject() {
  if (!_stealableGooObject) {
    Log::Error("_stealableGooObject for the Zozivo Goo Stealing quest is null!");
    return;
  }
  _stealableGooObject->GetSceneObject()->SetActive(false);
}

// The order of the tests decides. From _230_Climb on the result is PostStealing whatever the flags
// say, and up to _050_QuietPlace it is PreStealing even if section 1 is done. In between the flags
// count: stealing section 1 done and section 2 open gives Stealable; both done with grinding
// section 2 open gives Stolen.
State InteriorSequenceServerRoomController::ComputeState() const {
  const MilestoneManager& milestones = *VPGlobals::I->milestones;
  if (milestones.IsCurrentMilestoneInRange(VPMilestone::_230_Climb, VPMilestone::END)) {
    return State::PostStealing;
  }
  if (!_questManager->GetGooStealingSection1Completed() ||
      milestones.IsCurrentMilestoneInRange(VPMilestone::START, VPMilestone::_050_QuietPlace)) {
    return State::PreStealing;
  }
  if (!_questManager->GetGooStealingSection2Completed()) return State::Stealable;
  if (!_questManager->GetGooGrindingSection2Completed()) return State::Stolen;
  return State::PostStealing;
}

// Despite its name it compares nothing with the current state. A call while Stealable raises the
// event again and restarts the growth from zero, so it belongs at quest or milestone changes, not
// in a per-frame path.
void InteriorSequenceServerRoomController::UpdateServerRoomVisualStateIfChanged() {
  if (!_questManager) return;
  ApplyState(ComputeState());
}

void InteriorSequenceServerRoomController::ApplyState(State state) {
  switch (state) {
    case State::PreStealing:
      OnSetPreStealingVisuals.Raise();
      break;
    case State::Stealable:
      OnSetStealableVisuals.Raise();
      Runner::AddThread(C_GrowGoo(), this);
      break;
    case State::Stolen:
      OnSetStolenVisuals.Raise();
      break;
    case State::PostStealing:
      OnSetPostStealingVisuals.Raise();
      break;
    case State::None:
      break;
  }
  // Stored after the event is raised, so a listener that reads GetVisualState during the event
  // still gets the previous state.
  _currentVisualVisualState = state;
}

Routine InteriorSequenceServerRoomController::C_GrowGoo() {
  if (!_stealableGooObject) co_return;
  const Ref<Transform> goo = _stealableGooObject->GetTransform();
  // Scaled to nothing before it is activated, so the goo does not show at its old size for a
  // moment.
  goo->SetLocalScale(Vec3::Zero());
  _stealableGooObject->GetSceneObject()->SetActive(true);
  for (float elapsed = 0.0f; elapsed < kGrowSeconds;) {
    elapsed += Time::Delta();
    goo->SetLocalScale(Vec3::Splat(Easing::easeInOutCubic(0.0f, 1.0f, elapsed / kGrowSeconds)));
    co_yield Wait::NextFrame();
  }
  // The last step can overshoot: with frames of 0.3 seconds, elapsed runs 0.3, 0.6, 0.9, 1.2, and
  // the easing gets 1.2. This line settles the scale at exactly 1.
  goo->SetLocalScale(Vec3::Splat(1.0f));
}

void InteriorSequenceServerRoomController::EveryFrame() {
  if (!_questManager) return;
  if (_currentVisualVisualState == State::None) UpdateServerRoomVisualStateIfChanged();
  if (_currentVisualVisualState == State::Stealable) WatchTheHeldGoo();
}

// Letting go clears the timer, so the 30 seconds must be one unbroken hold. Being seen starts the
// take-back at once, however short the hold, and the active handle keeps a second one from
// starting beside it.
void InteriorSequenceServerRoomController::WatchTheHeldGoo() {
  if (!_stealableGooObject || !_stealableGooObject->IsGrabbedByPlayer()) {
    _elapsedTimeHoldingGoo = 0.0f;
    return;
  }
  _elapsedTimeHoldingGoo += Time::Delta();
  if (_daverudNpc && !_takeBackRoutine.IsActive() &&
      _daverudNpc->eye->CanSeeObject(_stealableGooObject->GetTransform(), false)) {
    _takeBackRoutine = Runner::AddThread(C_TakeBackGoo(), this);
  }
  if (_elapsedTimeHoldingGoo > kHoldingBarkSeconds) BarkForGoo();
}

void InteriorSequenceServerRoomController::BarkForGoo() {
  // Cleared before the checks, so the next try comes after another full 30 seconds, even when
  // there is no one to bark or no line to play.
  _elapsedTimeHoldingGoo = 0.0f;
  if (!RatNpc || _dgZozivoBarkingForGoo.empty()) return;
  RatNpc->dialogueSource->PlayDialogueImmediately(
      ExtensionMethods::GetRandom(_dgZozivoBarkingForGoo));
}

Routine InteriorSequenceServerRoomController::C_TakeBackGoo() {
  const Ref<VPObject> goo = _stealableGooObject;
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    _daverudNpc->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget(head), true,
                                                       kCaughtLookSeconds);
  }
  if (!_daverudDialogueCaughtWithGooList.empty()) {
    const auto index = static_cast<size_t>(_daverudDialogueCaughtWithGooIndex);
    co_yield _daverudNpc->dialogueSource->PlayAndAwaitDialogue(
        _daverudDialogueCaughtWithGooList.at(index));
    // Steps to the next line once this one has played and wraps at the end: three lines give 0, 1,
    // 2, 0. That keeps the index within range for at().
    _daverudDialogueCaughtWithGooIndex = (_daverudDialogueCaughtWithGooIndex + 1) %
                                         static_cast<int>(_daverudDialogueCaughtWithGooList.size());
  }
  // The player's grip ends first, and a frame passes before Daverud's hand takes hold. If no hand
  // is free, the goo goes back to its start without being carried.
  goo->DropMe();
  co_yield Wait::NextFrame();

  Ref<NpcHand> hand;
  if (_daverudNpc->GetAvailableHand(hand, false)) {
    hand->SafeGrabAndHold(*goo, kTakeBackPause, true);
    co_yield _daverudNpc->storage->StoreObject(goo,
                                               DaverudStorage::PutAwayMethod::DeactivateOnStore);
    co_yield Runner::SafeWaitForSeconds(kTakeBackPause, this);
    co_yield Runner::SafeWaitForSeconds(kTakeBackPause, this);
    // Storing may already have taken the goo from the hand, so the hand drops it only if it still
    // holds it.
    if (hand->GetGrabbedObject() == goo) hand->Drop();
    co_yield Runner::SafeWaitForSeconds(kTakeBackPause, this);
  } else {
    co_yield Runner::SafeWaitForSeconds(kTakeBackPause, this);
  }

  const Ref<Transform> gooTransform = goo->GetTransform();
  gooTransform->SetParent(_stealableGooStartParent);
  gooTransform->SetPosition(_stealableGooStartPosition->GetPosition());
  if (goo->rb) {
    // Clears leftover motion so that the goo does not drift or spin away from its start position.
    goo->rb->SetVelocity(Vec3::Zero());
    goo->rb->SetAngularVelocity(Vec3::Zero());
  }
  co_yield Runner::SafeWaitForSeconds(kRegrowDelay, this);
  co_yield C_GrowGoo();
  // The handle stays active through the 15-second delay and the regrowth, so IsTakingGooBack is
  // true until here and no new take-back can begin before then.
  _takeBackRoutine = nullptr;
  goo->ungrabbable = false;
}

}  // namespace vp
