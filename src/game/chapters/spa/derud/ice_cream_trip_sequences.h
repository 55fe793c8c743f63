#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class DataEaterCrashCinematic;
class DerudSpaBrain;
class VPBarkContainer;
class VPConversationBeatData;
class VPHurryUpDialogueUnit;

/// The conversation on the way to the ice-cream cart.
class FirstIceCreamSequence final : public VPSequenceBigCoroutine {
 public:
  void MarkFinished() override;
  /// Cuts the conversation short and ends the beat.
  void StopSequence();

 protected:
  void WhenStarted() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(FirstIceCreamSequence);

  void StopConversation();

  Ref<VPConversationBeatData> cb_HSWW_ASMRConversationBeat;
  Ref<SceneObject> EndTrigger;
  BeatInstancePtr ASMRBeatInstance;
};

/// Two conversations around the data eater crashing into the fun zone, with the larvae let loose
/// between them.
class SecondIceCreamSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_larvaeLead = 1.0f;  // seconds before the second conversation

  void StopSequence();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SecondIceCreamSequence);

  Ref<VPConversationBeatData> cb_HSWW_ConversationBeat1;
  Ref<VPConversationBeatData> cb_HSWW_ConversationBeat2;
  Ref<DataEaterCrashCinematic> CrashCinematic;
  Ref<SceneObject> LarvaeSequence;
  BeatInstancePtr CBInstance;
  // Kept for the content; the beat does not use it.
  Ref<DerudSpaBrain> DerudBrain;
};

/// The cart's barks and reminders: a scoop grabbed or dropped, and while the player is at the cart,
/// Daverud reminding to take a cone and to put a scoop on it. Reached through `i`.
class IceCreamSequence final : public Component {
 public:
  static inline Ref<IceCreamSequence> i;

  bool coneGrabbed = false;
  bool scoopHasIceCream = false;
  bool playerCloseToCart = false;
  bool playerInside = false;

  void ScoopGrab();
  void DropScoop();
  void OnGrabCone() { coneGrabbed = true; }
  void OnStackScoop() { scoopHasIceCream = true; }
  void CloseToCart(bool close) { playerCloseToCart = close; }
  /// Entering starts the reminders; they end once the player has left.
  void PlayerInRoom(bool inside);
  Routine PlayHurries();

 private:
  VP_DESCRIBED(IceCreamSequence);

  void WhenStarted() override;
  void WhenDestroyed() override;

  Ref<VPBarkContainer> grabScoopBark;
  Ref<VPBarkContainer> dropScoopBark;
  BarkInstancePtr grabScoop;
  BarkInstancePtr dropScoop;
  Ref<VPHurryUpDialogueUnit> grabIceCreamConeHurry;
  Ref<VPHurryUpDialogueUnit> grabIceCreamScoopHurry;
  HurryUpInstancePtr iceCreamConeHurry;
  HurryUpInstancePtr iceCreamHurry;
  RoutineHandle hurriesRoutine;
};

}  // namespace vp
