#pragma once

#include <string>
#include <vector>

#include "game/chapters/interior/zozivo/base_zozivo_quest_sequence.h"
#include "game/npc/roommates/roommate.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class VPDialogueData;

/// One of Zozivo's four memories. Once the quest manager enables it, it waits for enough goo,
/// asks the interior scheduler for a turn and then plays its frame: Zozivo calls the player into
/// the battery room and hands over the headset, the player watches the memory in the scene it
/// loads, and Zozivo takes the headset back. Each flashback supplies the five stages.
class BaseZozivoFlashbackSequence : public BaseZozivoQuestSequence {
 public:
  /// Seconds that the buffer between stages waits after cutting Zozivo off.
  static constexpr float kDialogueBuffer = 0.5f;
  static constexpr float kHeadsetMoveSeconds = 1.0f;
  static constexpr float kHeadsetTakenAwaySeconds = 2.0f;
  static constexpr float kSummonFirstWait = 10.0f;
  static constexpr float kSkipStepSeconds = 0.2f;

  /// The memory's timeline has played to its end.
  bool HeadsetActivitiesCompleted = false;
  /// The last stage has ended; never cleared.
  bool EntireSequenceCompleted = false;

  /// Goo to collect after the previous flashback.
  virtual float GooRequiredToTriggerHeadset() const = 0;
  /// By the quest manager when it enables this one.
  virtual void Initialize(Ref<InteriorQuestManager> questController);
  virtual void SetupRequest() = 0;
  virtual bool CompletedHeadsetActivities() const = 0;
  virtual void SaveProgressAfterSequence() = 0;

  bool IsInitialized() const { return _initialized; }
  bool EnoughGooCollectedBetweenFlashbacks() const;
  void MakeRequestWhenEnoughGooIsCollected();
  void StartSequence();
  void ForceAbortSequence();
  /// By the memory's timeline controller at its end.
  void MarkHeadsetActivitiesCompleted();
  void PopAllHeadsets();
  Routine KillDialogueAndWaitTimeBuffer();
  Routine MoveHeadset(bool isGivingHeadset);
  /// A shortcut for trying a memory out; the story never calls it.
  Routine SkipToHeadset();

  const VPScene& FirstHeadsetScene() const { return _firstHeadsetScene; }
  bool IsPlaying() const { return currentRoutine.IsActive(); }

 protected:
  virtual Routine SummonPlayerSubsequence() = 0;
  virtual Routine BeforeHeadsetSubsequence() = 0;
  virtual Routine DuringHeadsetSubsequence() = 0;
  virtual Routine AfterHeadsetSubsequence() = 0;
  virtual Routine ShooPlayerSubsequence() = 0;

  /// How the forced-headset stage refuses a removal.
  enum class HeadsetLock {
    Never,
    /// Once the third forced wearing has gone on.
    AfterThirdWearing,
    /// From the third removal, before its line.
    FromThirdRemoval,
  };

  /// Queues the flashback's request and stores it with the quest manager.
  void QueueRequest(std::string name, std::vector<Roommate> roommates);
  static bool HeadsetWorn();
  bool PlayerInside() const;
  Ref<VPDialogueSource> Voice() const;
  RoutineHandle Owned(Routine routine);
  RoutineHandle Appear(Ref<RatVent> vent);
  RoutineHandle Hide();
  /// Plays a line now and ends with it.
  Routine Say(Ref<VPDialogueSource> source, Ref<VPDialogueData> line);
  Routine WaitWhileZozivoTalksWithoutHeadset();

  // The stage patterns that the flashbacks share.
  /// Calls the player into the battery room.
  Routine C_CallToBatteryRoom(Ref<VPDialogueData> initialCall, Ref<VPBarkContainer> callBarks);
  /// Urges the player to put the headset on; with `abandonBarks`, also to come back in.
  Routine C_PutOnHeadsetBarks(Ref<VPBarkContainer> putOnBarks, Ref<VPBarkContainer> abandonBarks);
  /// Puts the headset back on whenever the player takes it off, until the memory has ended.
  /// The n-th removal hears line n, the last line from then on.
  Routine C_ForcedHeadset(std::vector<Ref<VPDialogueData>> lockInLines, bool locksRoom,
                          bool countsRemovals, HeadsetLock lock);
  /// Zozivo takes the headset back.
  Routine C_HandBack(Ref<VPDialogueData> endingDialogue);

  /// Removals counted by the forced-headset stage; never reset.
  int _timesRemoved = 0;
  BarkInstancePtr _callToBatteryRoomBarksInstance;
  BarkInstancePtr _putOnHeadsetBarksInstance;
  BarkInstancePtr _abandonmentBarksInstance;

 private:
  VP_DESCRIBED(BaseZozivoFlashbackSequence);

  void EveryFrame() override;

  static Routine SequenceBody(Ref<BaseZozivoFlashbackSequence> self);

  VPScene _firstHeadsetScene;
  bool _initialized = false;
  Ref<VPBarkContainer> bc_pickUpWrongItem;
  Ref<VPBarkContainer> bc_pickUpCorrectItem;
  BarkInstancePtr _pickUpWrongItemIInstance;
  BarkInstancePtr _pickUpCorrectItemInstance;
  /// The stages that run without an owner, so that a forced end can stop them too.
  RoutineHandle beforeHeadsetStage;
  RoutineHandle duringHeadsetStage;
};

}  // namespace vp
