#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AmbientLarvaeSpawnGroup;
class BaseEnemyGroup;
class DerudFoundSequence;
class LoadMilestoneAction;
class VPMusicEvent;
class VPObject;

/// Rezovudov cries for help at the foot of the heap. While the player climbs, Derud sends a wrist
/// message each time the mech has come far enough, until the player finds him.
class RezovudovCryingSequence final : public VPSequenceBigCoroutine {
 public:
  /// Metres the mech travels between two of Derud's messages.
  static constexpr float kMessageDistance = 25.0f;
  static constexpr float kLevelMusicFade = 0.2f;

  RezovudovCryingSequence();

  void MarkFinished() override;
  /// Bound from the scene: a reminder to use the puppet, while it is not in hand.
  void ReminderAboutPuppet();
  /// Bound from the scene: the player climbs the right way.
  void RightDirecionBarks();
  void AfterKillingSomeLarvae();

  int GetMessagesSent() const { return msgIndex; }

  Ref<VPConversationBeatData> rezovudovCry;
  Ref<VPMusicEvent> levelMusic;
  Ref<VPBarkContainer> bark_ReminderToUsePuppet;
  Ref<VPBarkContainer> bark_RightDirectionBark;
  Ref<VPBarkContainer> bark_AfterKillingLarvae;
  Ref<AmbientLarvaeSpawnGroup> larvae;
  Ref<DerudFoundSequence> derudFoundSequence;
  /// Derud's messages, in the order he sends them.
  std::vector<std::string> keepMoving;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovCryingSequence);

  void WhenDisabled() override;
  void WhenDestroyed() override;
  bool FoundBeatIsWaiting() const;

  BarkInstancePtr reminderToUsePuppetInstance;
  BarkInstancePtr rightDirectionBarkInstance;
  BarkInstancePtr afterKillingLarvaeInstance;
  int msgIndex = 0;
  Vec3 lastMessagePosition;
  RoutineHandle messageRoutine;
};

/// Derud is found in the green locker: disturbing the debris around him starts it. It points the
/// player to the pilotable headset, with which the merge with Derud begins.
class DerudFoundSequence final : public VPSequenceBigCoroutine {
 public:
  /// A near-Derud object was grabbed or a larva took it.
  void HasInteractedStartSequence();
  /// Bound from the scene: readies the headset for its merge and loads the next milestone.
  void LoadNextScene();
  void MarkFinished() override;

  int GetDestroyedCount() const { return destroyedCounter; }
  bool HasToldToPickDerud() const { return toldToPickDerud; }
  const std::vector<Ref<VPObject>>& ObjectsInsideRoom() const { return vpObjInsideRoom; }
  const std::vector<Ref<VPObject>>& ObjectsNearDerud() const { return vpObjNearDerud; }

  Ref<VPConversationBeatData> foundDerud;
  Ref<SceneObject> loadObject;
  Ref<LoadMilestoneAction> load;
  Ref<SceneObject> debrisInRoom;
  Ref<SceneObject> debrisWithDerud;
  std::vector<Ref<BaseEnemyGroup>> larvaeAround;
  float timeBetweenBarks = 45.0f;  // seconds
  Ref<VPBarkContainer> barkHeadset;
  Ref<VPBarkContainer> bark_PickDerudUp;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(DerudFoundSequence);

  void WhenStarted() override;
  void ObjectDestroyed();
  void KillLarvaeAround();

  std::vector<Ref<VPObject>> vpObjInsideRoom;
  std::vector<Ref<VPObject>> vpObjNearDerud;
  BarkInstancePtr barkHeadsetInstance;
  BarkInstancePtr bark_PickDerudUpInstance;
  bool _started = false;
  bool toldToPickDerud = false;
  int destroyedCounter = 0;
};

/// One line about the golden frappe, said over whatever its speaker was saying.
class UseGOldenFrappe final : public VPSequenceBigCoroutine {
 public:
  Ref<VPDialogueData> useGoldenFrap;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(UseGOldenFrappe);
};

}  // namespace vp
