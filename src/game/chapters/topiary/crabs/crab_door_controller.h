#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Animator;
class CrabPuzzleButton;
class Material;
class MechCollisionTrigger;
class Renderer;
class TopiaryCrabCollisionTrigger;
class TopiarySaveManager;
class VPAudioEvent;

/// The gate out of the crab section, locked by a five-button code. The panel takes presses only
/// once the guardian crab has been shown a pot; five registered presses make an attempt, which
/// lights the panel and opens the door, or flashes it and starts over.
class CrabDoorController final : public Component {
 public:
  static constexpr int kCodeLength = 5;
  /// Seconds between the buttons of a success or failure sweep.
  static constexpr float kSweepStep = 0.35f;

  /// Set once a valid pot has entered the crab's trigger; the garden clears it when it loads.
  static inline bool canStartConvoOnCode = false;

  using HasCheckedDoor = Event<>;

  /// Raised just before the door's conversation starts.
  HasCheckedDoor CheckedDoor;

  Ref<VPConversationBeatData> conversationAfterMovingCrab;
  Ref<VPBarkContainer> doorHintBark;
  Ref<TopiaryCrabCollisionTrigger> crabPotTrigger;
  Ref<MechCollisionTrigger> doorTrigger;
  Ref<Animator> doorAnim;
  std::vector<Ref<SceneObject>> objectsToDisableWhenOpened;
  std::vector<Ref<Renderer>> ringRenderers;
  Ref<Material> successMat;
  Ref<VPAudioEvent> activeButton;
  Ref<TopiarySaveManager> save;
  std::vector<Ref<CrabPuzzleButton>> allButtons;
  /// Opens the door on the first frame.
  bool debugSkipRequirements = false;
  /// Button numbers, in order.
  std::vector<int> solutionNumbers = {3, 1, 4, 2, 5};

  void OpenDoor();
  /// A button finished its press.
  void OnButtonPush(Ref<CrabPuzzleButton> button);
  bool ShouldCompletePuzzle() const;
  /// Every registered press of the attempt matched its place.
  bool SolutionValid() const;
  void ResetPuzzle();

  bool IsDoorOpen() const { return doorOpen; }
  bool HasDoneConvo() const { return hasDoneConvo; }
  int GetCurrentSolutionIndex() const { return currentSolutionIndex; }
  int GetFailAmount() const { return failAmt; }
  bool IsEnding() const { return endRoutine.IsActive(); }

 private:
  VP_DESCRIBED(CrabDoorController);

  void WhenStarted() override;

  void CanTalkAboutCode();
  void StartDoorTriggerConvo();
  bool HasValidCode() const;
  void EndAttempt();
  Routine C_Success();
  Routine C_Fail();

  BarkInstancePtr doorHintInstance;
  int currentSolutionIndex = 0;
  std::unordered_map<Ref<CrabPuzzleButton>, bool> currentButtonStack;
  int failAmt = 0;
  RoutineHandle endRoutine;
  bool doorOpen = false;
  bool hasDoneConvo = false;
  bool acceptableAnswer = false;
};

}  // namespace vp
