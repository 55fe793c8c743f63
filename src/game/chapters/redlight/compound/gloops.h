#pragma once

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class BaseLocomotionWaypoints;
class ForceField;
class GloopsWelcomeSequence;
class GloopsWheresThePackSequence;
class RLDZodidaCompoundController;

/// Walks the two gloops along their paths together.
class GloopTargetAnimator final : public Component {
 public:
  /// Both walk their next path, while both have one.
  void TakeNextPathSequence();
  void TakePathSequenceNumber(int j);
  int NextPathIndex() const { return i; }

  Ref<BaseLocomotionWaypoints> rightGloopLocomotion;
  Ref<BaseLocomotionWaypoints> leftGloopLocomotion;
  float moveSpeed = 1.0f;  // metres per second, given to both at the start

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(GloopTargetAnimator);

  bool HasPath(int index) const;

  int i = 0;
};

/// The gatekeepers of Zodida's compound: when the door's field is up, when the welcome plays and
/// when the gloops block the door to ask for the fanny pack.
class GloopsManager final : public Component {
 public:
  /// By the compound at load.
  void Initialize(Ref<RLDZodidaCompoundController> controller);

  // Wired to the gate triggers.
  void InsideGatesToggleBarriers();
  void OutsideGatesToggleBarriers();
  void MoveGloopsBackOutside();
  void MoveGloopsToBlockDoor();

  bool HasLeftCompound() const { return hasLeftCompound; }

 private:
  VP_DESCRIBED(GloopsManager);

  bool MetZodida() const;
  void SetDoorField(bool engaged);

  Ref<RLDZodidaCompoundController> _controller;
  Ref<GloopTargetAnimator> _targetAnimator;
  Ref<ForceField> zodidaDoors;
  Ref<SceneObject> invisibleScrunchWall;
  Ref<GloopsWelcomeSequence> _gloopsWelcomeSequence;
  Ref<GloopsWheresThePackSequence> _gloopsWheresThePackSeq;
  /// Not saved: after the meeting, set by the first pass outside the gates.
  bool hasLeftCompound = false;
  VPMilestone currentMilestone = VPMilestone::NONE;
};

}  // namespace vp
