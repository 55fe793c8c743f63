#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPDatingGameNPC;
class VudeSequence;

/// One date of the dating show: its contestant, its conversation, the contestant's reactions to
/// what the player does, Razoze's gossip and the conversation for each way the date can end.
struct DatingSequence {
  VP_DESCRIBED(DatingSequence);

  enum class InterruptType {
    FoodOffer = 0,
    GrabDrink = 1,
    ThrowFood = 2,
    Screech = 3,
    VennportDM = 4,
    TooClose = 5,
    ColdShoulder = 6,
    Count = 7,
  };
  enum class ExitType { Razoze = 0, Player = 1, Date = 2, Silent = 3 };

  /// A line or a beat, whichever was set last.
  struct ConversationDialogueInstance {
    DialogueInstancePtr dialogueInstance;
    BeatInstancePtr conversationInstance;

    void SetDialogue(DialogueInstancePtr instance);
    void SetConversation(BeatInstancePtr instance);
    bool IsPlaying() const;
    void Stop();
  };

  Ref<VPDatingGameNPC> npc;
  Ref<VPConversationBeatData> conversationBeat;
  /// One per interrupt type, in the order of the types.
  std::vector<Ref<VPBarkContainer>> interruptBarks;
  std::vector<Ref<VPDialogueData>> razozeGossipDialogue;
  Ref<VPConversationBeatData> endConversationRazoze;
  Ref<VPConversationBeatData> endConversationPlayer;
  Ref<VPConversationBeatData> endConversationDate;

  // Run-time state.
  Ref<VudeSequence> owner;
  /// One per interrupt type; empty where the date has no bark for it.
  std::vector<BarkInstancePtr> interruptBarkInstance;
  int razozeGossipDialogueIndex = 0;
  BeatInstancePtr conversationInstance;
  bool isExiting = false;

  RoutineHandle PlayAndAwateSequence(Ref<VudeSequence> sequenceOwner);
  /// The type's bark instance, whether or not its line started; none while exiting.
  BarkInstancePtr TryInterruptWithBark(InterruptType type);
  void PlayNextRazozeGossip();
  /// No handle while exiting.
  RoutineHandle PlayAndAwaitExitLine(ExitType type);
  Routine PlayExitLineCoroutine(ExitType type);
  void StopAll();

 private:
  size_t IndexIn(const VudeSequence& show) const;
};
VP_ENUM(DatingSequence::InterruptType, FoodOffer, GrabDrink, ThrowFood, Screech, VennportDM,
        TooClose, ColdShoulder, Count);
VP_ENUM(DatingSequence::ExitType, Razoze, Player, Date, Silent);

}  // namespace vp
