#pragma once

#include <vector>

#include "game/chapters/plaza/razoze_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPCustomDialogueActionHandle;
class VPNpc;
class VPObject;

/// Razoze shows the player round an area. Her tour talk may end at a stopping point in it.
class RazozeAreaToursSequence final : public RazozeSequence {
 public:
  static const VPCustomDialogueActionHandle cda_StopPoint;

  Ref<VPConversationBeatData> tourConversation;
  /// Heard while the tour may play, from the ask to play until the player leaves.
  std::vector<Ref<VPObject>> vPObjectsToListen;
  bool hasReachedStopPoint = false;

  void TryPlaySequence(bool force) override;
  void TryLeaveSequence() override;

 protected:
  Routine Sequence() override;

 private:
  VP_DESCRIBED(RazozeAreaToursSequence);

  // What a grab or a drop of a listened object means to the tour is not decided yet: these listen
  // and do nothing.
  void OnListenedObjectGrabbed() {}
  void OnListenedObjectDropped() {}
};

/// Razoze asks the player's name and winces at the voice box.
class RazozeSpeakSequence final : public RazozeSequence {
 public:
  Ref<VPDialogueData> thisIsPlaza;
  Ref<VPDialogueData> askYourName;
  Ref<VPDialogueData> dontbeShy;  // kept for content; not said
  Ref<VPDialogueData> soundsAwful;
  Ref<VPDialogueData> theyreBusy;

 protected:
  Routine Sequence() override;

 private:
  VP_DESCRIBED(RazozeSpeakSequence);
};

/// Razoze greets someone, who may answer. The player walking away from its centre leaves it.
class RazozeGreetings final : public RazozeSequence {
 public:
  Ref<VPDialogueData> razozeGreeting;
  Ref<Transform> sequenceCenter;
  float leaveDistanceThreshold = 0.0f;  ///< metres from `sequenceCenter`
  Ref<VPDialogueData> otherResponce;
  Ref<VPNpc> otherNpc;

 protected:
  Routine Sequence() override;

 private:
  VP_DESCRIBED(RazozeGreetings);

  void EveryFrame() override;
};

/// Razoze fetches the object that the sequence sits on and lifts it up high.
class YamSequence final : public RazozeSequence {
 public:
  Ref<VPObject> objBase;

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;

 private:
  VP_DESCRIBED(YamSequence);
};

}  // namespace vp
