#pragma once

#include "engine/scene/component.h"

namespace vp {

class PilotableHeadset;

/// The one way to kill, move or prepare the pilotable headset. Every hazard asks it for a reset; it
/// resets either to the current checkpoint, keeping the player inside, or fully back into the
/// mech's hangar, behind the reset wipe, between a start and a finish event.
class PilotableHeadsetManager final : public Component {
 public:
  /// When set, deaths reset to the checkpoint. The chapters set and clear it.
  static inline bool ResetToHeadset = false;
  /// A reset begins. True for a reset to the checkpoint, false for a full reset.
  static inline Event<bool> OnHeadsetResetStart;
  /// The reset's work is done, before the view uncovers. Same flag.
  static inline Event<bool> OnHeadsetResetFinish;

  static Ref<PilotableHeadsetManager> GetInstance() { return _instance; }

  /// The headset died: resets to the checkpoint, when deaths go there and one is set, or fully.
  /// Without a manager, while merging, when the headset cannot die or while a reset is under way,
  /// nothing happens.
  static void ResetHeadset();
  /// Null keeps the previous checkpoint.
  static void SetCheckpoint(Ref<Transform> transform);
  static Ref<Transform> HeadsetResetPoint();
  static Ref<vp::PilotableHeadset> PilotableHeadset();

  static void ResetBeforeMerge();
  /// A full reset without the wipe.
  static void ResetAfterMerge();
  /// Runs while merging and when the headset cannot die: it is what ends a merge.
  static void DoFullReset(bool resetFX);
  static void DoHeadsetOnlyReset();
  /// A full reset at the peak of the fish-eye transition.
  static void FisheyeReset();
  static void DisableHeadset();
  static void TeleportHeadset(Ref<Transform> target);

  /// From a reset's start event until its work has run.
  static bool IsResetting() { return _instance && _instance->resetUnderWay; }

 private:
  VP_DESCRIBED(PilotableHeadsetManager);

  void WhenWoken() override;
  void WhenDestroyed() override;

  /// The manager and a headset that can die and is not merging.
  static bool CanResetNow();
  static void RunFullResetWork();
  static void RunHeadsetOnlyResetWork();

  static inline Ref<PilotableHeadsetManager> _instance;

  Ref<Transform> headsetResetPoint;
  Ref<vp::PilotableHeadset> _pilotableHeadset;
  /// A second request while the wipe runs would start a second wipe and a second reset.
  bool resetUnderWay = false;
};

}  // namespace vp
