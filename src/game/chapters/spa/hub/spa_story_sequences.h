#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BoxCollider;
class PlayAnimation;
class ShopVacTool;
class VPBarkContainer;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;

/// The foyer's vacuum lesson: an introduction, then Daverud coaches until the bag holds more than
/// five objects. It may be played again.
class SpaFoyerSequence final : public VPSequenceBigCoroutine {
 public:
  /// The lesson is over once the bag holds more than this many.
  static constexpr size_t k_bagObjectsToFinish = 5;

  bool ArePrerequisitesMet() override { return true; }
  void CleanUpSequence() override;
  /// Daverud's five lines on equipping, switching on and filling the vacuum, beside the lesson.
  void VacuumNarrationSequence();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SpaFoyerSequence);

  Routine C_VacuumLesson();
  Routine C_VacuumNarration();
  RoutineHandle SayNarration(size_t line);

  Ref<VPConversationBeatData> introConversation;
  Ref<VPDialogueData> doneVacuumConversation;
  Ref<VPHurryUpDialogueUnit> vacuumHurryUp;
  Ref<VPBarkContainer> vacuumSuccess;
  std::vector<Ref<VPDialogueData>> vacuumNarration;

  HurryUpInstancePtr vacuumHurryInstance;
  BarkInstancePtr vacSuccessInstance;
  BeatInstancePtr introInstance;
  Ref<ShopVacTool> vac;
};

/// Leaving hot yoga through the lobby: a conversation, and Rezovudov's lesson 12 s later.
class LobbySequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_lessonDelay = 12.0f;  // seconds

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(LobbySequence);

  Ref<VPConversationBeatData> leaveYogaConvo;
  Ref<VPConversationBeatData> rezovudovLesson;
};

/// In the showers Rezovudov whispers, a door opens, Daverud answers, and the locker rooms' trigger
/// comes on.
class ShowerSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_triggerDelay = 0.1f;  // seconds after the end

  void CleanUpSequence() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ShowerSequence);

  Routine C_EnableLockerTrigger();

  Ref<VPDialogueData> rezovudovDialogue;
  Ref<VPDialogueData> daverudResponse;
  Ref<PlayAnimation> doorAnim;
  Ref<BoxCollider> lockerRoomSequenceTrigger;
};

/// Lasts one frame and may be played again and again; the scene reacts to its start and finish.
class SpaEscapeSequence final : public VPSequenceBigCoroutine {
 public:
  bool ArePrerequisitesMet() override { return true; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SpaEscapeSequence);
};

}  // namespace vp
