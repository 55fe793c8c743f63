#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class MechCollisionTrigger;
class VPBushNPC;
class VPDissolveController;

/// The first time the player sees Vuzi, on the way to the garden: an animated Vuzi performs until
/// the player looks away, the real one takes its place and, on fire, runs off through three stops
/// while the roommates urge the player on; at the last stop Vuzi dissolves away.
class FirstBushSightingSequence final : public VPSequenceBigCoroutine {
 public:
  /// Seconds between the reminders to follow.
  static constexpr float kReminderGap = 5.0f;
  /// Seconds after the dissolve before the lost conversation, and again before the gardens bark.
  static constexpr float kLostDelay = 25.0f;

  void PlayerStartSequence();
  void ForceMarkFinished();
  void SetFollowedBush() { hasFollowedBush = true; }
  void SetSecondStopPoint() { madeItToSecondStopPoint = true; }
  void SetThirdStopPoint() { madetItToThirdStopPoint = true; }
  void OnPunchBush();
  void OnGrabSleuthingItem();
  void TickAnimationStep();
  /// The animated Vuzi gives way to the NPC.
  void SwapBushes();
  void EndFollowBush();

  bool IsBushAnimationFinished() const { return bushAnimationFinished; }

 private:
  VP_DESCRIBED(FirstBushSightingSequence);

  void WhenStarted() override;
  Routine SequenceBody() override;
  bool IsWatchingAnimatedBush() const;

  Ref<MechCollisionTrigger> bushAnimationStartTrigger;
  Ref<MechCollisionTrigger> bushChaseStartTrigger;
  Ref<Animator> animatedBush;
  Ref<VPBushNPC> bush;
  Ref<Transform> firstMoveTarget;
  Ref<Transform> thirdMoveTarget;
  Ref<Transform> finalMoveTarget;
  Ref<VPDissolveController> dissolveController;
  Ref<SceneObject> rubble;
  Ref<VPConversationBeatData> preBushConversationBeat;
  Ref<VPConversationBeatData> chaseBushConversationBeat;
  Ref<VPConversationBeatData> lostBushConversationBeat;
  Ref<VPBarkContainer> reminderDialogue;
  Ref<VPBarkContainer> goToBotanicalGardensBark;
  Ref<VPBarkContainer> punchBushBark;
  Ref<VPBarkContainer> sleuthingBarks;

  BarkInstancePtr reminderInstance;
  BarkInstancePtr punchBushBarkInstance;
  BarkInstancePtr sleuthingBarkInstance;
  bool hasFollowedBush = false;
  bool madeItToSecondStopPoint = false;
  bool madetItToThirdStopPoint = false;
  bool bushAnimationFinished = false;
};

/// On the animated Vuzi of the first sighting: its animation's event swaps it for the NPC.
class BushFirstSightingAnimationEventer final : public Component {
 public:
  void SwapBushEvent();

 private:
  VP_DESCRIBED(BushFirstSightingAnimationEventer);

  Ref<FirstBushSightingSequence> sequence;
};

}  // namespace vp
