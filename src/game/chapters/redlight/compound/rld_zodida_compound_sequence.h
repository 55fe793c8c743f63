#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class MechCollisionTrigger;
class ClipPlayer;
class RLDZodidaCompoundController;
class VPAudioEvent;

/// The base of the compound's stage sequences: a back reference to the compound and a start
/// trigger that the mech walks into.
class RLDZodidaCompoundSequence : public VPSequenceBigCoroutine {
 public:
  /// Arms the start trigger, then lets the stage set itself up.
  void Initialize(Ref<RLDZodidaCompoundController> controller);
  /// Also disarms the start trigger.
  void MarkFinished() override;

  Ref<RLDZodidaCompoundController> Controller() const { return _controller; }

 protected:
  void OnMechEnterTrigger();
  virtual void OnInitalized() = 0;
  /// A mech that walked into the start trigger while another sequence played, and stands there
  /// still, starts this one once the stage is free: the trigger speaks only as it is entered.
  void EveryFrame() override;

  Ref<MechCollisionTrigger> _startSequenceTrigger;

 private:
  VP_DESCRIBED(RLDZodidaCompoundSequence);

  Ref<RLDZodidaCompoundController> _controller;
};

/// The compound's drop-down staircase.
class ZodidaCompoundStairs final : public Component {
 public:
  static constexpr const char* STAIRS_DOWN = "Compound_StairsDown";

  void DropStairs() { DropStairs(true); }
  /// A staircase that is not active plays the drop, silently, when it is next enabled.
  void DropStairs(bool playSfx);
  bool IsDropped() const { return _isDropped; }

 protected:
  void WhenEnabled() override;

 private:
  VP_DESCRIBED(ZodidaCompoundStairs);

  Ref<ClipPlayer> _animation;
  Ref<SceneObject> _blocker;
  Ref<VPAudioEvent> _droppingSfx;
  bool _isDropped = false;
};

}  // namespace vp
