#pragma once

#include <vector>

#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class NewDatingSequence;
class VPNpc;

/// One date of the second dating show: the contestant and its conversation, the lines with which
/// the contestant, Razoze or Vude react to what the player does, Razoze's gossip, and the lines
/// that close the date at the buzzer. Its show plays the dates in turn and forwards the player's
/// doings to the current one.
struct DatingSequenceContainer {
  VP_DESCRIBED(DatingSequenceContainer);

  /// Seconds after an interruption during which the next reaction is dropped.
  static constexpr float kInterruptSpacing = 2.0f;

  Ref<VPNpc> npc;
  Ref<VPConversationBeatData> mainConversationBeat;
  // The reaction lines of each kind, each said once, in order.
  std::vector<Ref<VPDialogueData>> foodOfferInterrupts;
  std::vector<Ref<VPDialogueData>> grabDrinkInterrupts;
  std::vector<Ref<VPDialogueData>> throwFoodInterrupts;
  std::vector<Ref<VPDialogueData>> screechInterrupts;
  std::vector<Ref<VPDialogueData>> vennportDmInterrupts;
  std::vector<Ref<VPDialogueData>> uncomfortablyCloseInterrupts;
  std::vector<Ref<VPDialogueData>> razozeGossipDialogue;
  /// Razoze says the first on the way to the buzzer.
  std::vector<Ref<VPDialogueData>> razozePressedBuzzerDialogue;
  /// When the player or Razoze pressed the buzzer.
  std::vector<Ref<VPDialogueData>> playerPressedButtonEnding;
  /// When the contestant ends the date itself.
  std::vector<Ref<VPDialogueData>> datePressedButtonDialogue;

  int foodOfferInterruptIndex = 0;
  int grabDrinkInterruptIndex = 0;
  int throwFoodInterruptIndex = 0;
  int screechInterruptIndex = 0;
  int vennportDmInterruptIndex = 0;
  int uncomfortablyCloseInterruptIndex = 0;
  int razozeGossipDialogueIndex = 0;

  // Run-time state.
  Ref<NewDatingSequence> o;
  RoutineHandle sequenceCoroutine;
  BeatInstancePtr currentBeatInstance;
  InterruptDataPtr lastInterruptInstance;
  /// Pause-friendly seconds at which the last interruption ended.
  float lastInterruptTime = 0.0f;
  bool isPlayingInterruption = false;
  RoutineHandle interruptCoroutine;
  bool endingDate = false;
  RoutineHandle endingDateCoroutine;
  bool dateEndedDate = false;
  RoutineHandle dateEndDateCoroutine;
  bool isDone = false;

  /// Shows the contestant and plays the date. No handle once it is ending or done.
  RoutineHandle PlayDate(Ref<NewDatingSequence> owner);
  void Pause();
  void Resume();

  void FoodOfferReaction();
  void GrabDrinkReaction();
  void ThrowFoodReaction();
  void ScreechReaction();
  void VennportDmReaction();
  void UncomfortablyCloseReaction();
  /// Any line as an interruption, when none plays and none waits.
  void PlayGenericInterrupt(Ref<VPDialogueData> line);
  void RazozeGossip();
  void OnButtonPressPlayer();
  void OnButtonPressRazoze();
  /// Closes the date; a second call answers the same handle. The flag is not read.
  RoutineHandle EndDate(bool playerEnded);
  /// The contestant closes the date; a second call answers the same handle.
  RoutineHandle DateEndsDate();
  /// Stops the date and its conversation and silences the contestant.
  void CleanEnding();

 private:
  /// Where the date lies in its show's list.
  size_t IndexIn(const NewDatingSequence& show) const;
  /// The reaction rule shared by the kinds: nothing too soon after an interruption or during one,
  /// the line at `index` if there is one, and the index moves on.
  void React(const std::vector<Ref<VPDialogueData>>& lines, int& index);
  void StartInterruption(Ref<VPDialogueData> line);
};

}  // namespace vp
