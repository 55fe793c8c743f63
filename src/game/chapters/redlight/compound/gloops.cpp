/*
 * Walks the pair of gloops along numbered paths and decides at the compound's gates what the door
 * field and the gloops do. The gate handlers choose by two facts: whether Zodida has been met,
 * which is asked of the controller each time, and whether the mech has since gone outside, which
 * is kept here. From them they raise or lower the field, start the welcome or send the gloops to
 * block the door.
 */
#include "game/chapters/redlight/compound/gloops.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/compound/gloop_sequences.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/spa/hub/force_field.h"
#include "game/npc/paths/simple_movers.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(GloopTargetAnimator, Component) {
  VP_FIELDS(rightGloopLocomotion, leftGloopLocomotion, moveSpeed);
  VP_OPERATIONS(TakeNextPathSequence, TakePathSequenceNumber);
  VP_READOUT("i", self.NextPathIndex());
}

VP_DESCRIBE(GloopsManager, Component) {
  VP_FIELDS(_targetAnimator, zodidaDoors, invisibleScrunchWall, _gloopsWelcomeSequence,
            _gloopsWheresThePackSeq);
  VP_OPERATIONS(InsideGatesToggleBarriers, OutsideGatesToggleBarriers, MoveGloopsBackOutside,
                MoveGloopsToBlockDoor);
  VP_READOUT("hasLeftCompound", self.HasLeftCompound());
}

namespace {

// Indices into each gloop's waypointPath. The welcome's two calls to TakeNextPathSequence walk 0
// and 1 on a first run, so both gloops need at least four paths for all the walks.
constexpr int kBackOutsidePath = 2;
constexpr int kBlockDoorPath = 3;

}  // namespace

// --- The gloops' walks ---

void GloopTargetAnimator::WhenStarted() {
  if (rightGloopLocomotion) rightGloopLocomotion->moveSpeed = moveSpeed;
  if (leftGloopLocomotion) leftGloopLocomotion->moveSpeed = moveSpeed;
}

bool GloopTargetAnimator::HasPath(int index) const {
  const auto has = [index](const Ref<BaseLocomotionWaypoints>& gloop) {
    return gloop && index >= 0 && index < static_cast<int>(gloop->waypointPath.size());
  };
  // Both must have the path, or neither walks: with four paths on the right and three on the left,
  // index 3 is refused.
  return has(rightGloopLocomotion) && has(leftGloopLocomotion);
}

void GloopTargetAnimator::TakeNextPathSequence() {
  // Checked here as well, so that running out of paths is silent and leaves the index where it is,
  // rather than logging a warning.
  if (!HasPath(i)) return;
  TakePathSequenceNumber(i);
  ++i;
}

void GloopTargetAnimator::TakePathSequenceNumber(int j) {
  if (!HasPath(j)) {
    Log::Warning("{}: the gloops have no path {}", GetSceneObject()->GetPath(), j);
    return;
  }
  const auto index = static_cast<size_t>(j);
  // No null checks are needed, as HasPath has already found both gloops. The index behind
  // TakeNextPathSequence does not move, so numbered walks leave its order alone.
  rightGloopLocomotion->MoveInPath(rightGloopLocomotion->waypointPath[index]);
  leftGloopLocomotion->MoveInPath(leftGloopLocomotion->waypointPath[index]);
}

// --- The gates ---

void GloopsManager::Initialize(Ref<RLDZodidaCompoundController> controller) {
  _controller = controller;
  currentMilestone = MilestoneManager::CurrentMilestone();
  // In any other milestone the mech counts as having left from the start.
  hasLeftCompound = currentMilestone != VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
}

bool GloopsManager::MetZodida() const { return _controller && _controller->HasMetZodida(); }

void GloopsManager::SetDoorField(bool engaged) {
  if (zodidaDoors) zodidaDoors->SetForceFieldState(engaged);
}

void GloopsManager::InsideGatesToggleBarriers() {
  if (!MetZodida()) {
    // After the meeting, a mech that has already left once matches neither branch, and the field
    // stays as it was.
    SetDoorField(true);
  } else if (!hasLeftCompound) {
    SetDoorField(false);
    if (invisibleScrunchWall) invisibleScrunchWall->SetActive(false);
  }
}

void GloopsManager::OutsideGatesToggleBarriers() {
  // Raised for every case, then lowered again only for a mech that has yet to meet Zodida.
  SetDoorField(true);
  if (!MetZodida()) {
    SetDoorField(false);
    if (_gloopsWelcomeSequence) _gloopsWelcomeSequence->TryStartSequence(false);
  } else if (hasLeftCompound) {
    // The mech that comes back with her pack, on the visits after the first, is not asked for it.
    if (currentMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) {
      if (_targetAnimator) _targetAnimator->TakePathSequenceNumber(kBlockDoorPath);
      if (_gloopsWheresThePackSeq) _gloopsWheresThePackSeq->TryStartSequence(false);
    }
    if (invisibleScrunchWall) invisibleScrunchWall->SetActive(false);
  } else {
    // In the Plaza milestone, the first pass outside after the meeting only sets this; the second
    // finds it set and has the gloops block the door and ask for the pack.
    hasLeftCompound = true;
  }
}

void GloopsManager::MoveGloopsBackOutside() {
  if (MetZodida() && _targetAnimator) _targetAnimator->TakePathSequenceNumber(kBackOutsidePath);
}

void GloopsManager::MoveGloopsToBlockDoor() {
  if (_targetAnimator) _targetAnimator->TakePathSequenceNumber(kBlockDoorPath);
}

}  // namespace vp
