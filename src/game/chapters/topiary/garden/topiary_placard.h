#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class AudioSourceLoudness;
class MechCollisionTrigger;
class MechStopper;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPScriptedSequence;

/// A placard in the garden. Once the intro hologram has been seen, the mech's coming near makes a
/// hologram of Vuzi narrate the sculpture, and afterwards the roommates comment on it.
class TopiaryPlacard final : public Component {
 public:
  static const VPCustomDialogueActionHandle cda_PlayCommentary;

  /// Metres the player may go before the narration is abandoned.
  float ignoreRadius = 20.0f;

  /// Starts the narration, unless it runs or the intro hologram has not been seen.
  void Activate();
  /// Asks for the roommates' comment.
  void PlayCommentary();
  void DisableMechStopper();
  /// There is no comment, or it has been seen.
  bool IsSequenceSeen() const;

  bool IsNarrating() const { return playbackCoroutine.IsActive(); }

 private:
  VP_DESCRIBED(TopiaryPlacard);

  void WhenWoken() override;
  void WhenDestroyed() override;
  Routine C_Narrate();
  float DistanceFromMech(const Ref<Transform>& to) const;

  Ref<MechCollisionTrigger> entryTrigger;
  Ref<VPDialogueSource> hologramDgSource;
  Ref<VPDialogueData> dg_bushNarration;
  Ref<Transform> bushHologramRoot;
  Ref<AudioSourceLoudness> loudness;
  Ref<VPScriptedSequence> roommateCommentSequence;
  Ref<MechStopper> mechStopper;

  RoutineHandle playbackCoroutine;
  DgActionSubscriptionGroup subscriptionGroup;
};

}  // namespace vp
