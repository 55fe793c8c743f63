#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/components/contacts/object_trigger.h"

namespace vp {

class AutowalkController;
class LoadMilestoneAction;
class ScriptedSequenceMutiny;
class SimpleTimelineSequenceRunner;
class SlidingDoor;
class TimelinePlayer;
class VPObject;

/// Hitting the downed Vudav in the mutiny, by hand or with a thrown or swung object.
class MutinyVudavPunchTrigger final : public Component {
 public:
  Ref<ObjectTrigger> objectTrigger;
  Ref<ScriptedSequenceMutiny> mutinySequence;

  void OnHit();

 private:
  VP_DESCRIBED(MutinyVudavPunchTrigger);

  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void OnObjectTouched(VPObject& object, ObjectTrigger::ImpactType impact);
  void OnHandCollider(const Collider& other);
};

/// Loops the end of a timeline.
class MutinyEndLoop final : public Component {
 public:
  static constexpr double kLoopTime = 186.18;  // seconds into the timeline

  Ref<TimelinePlayer> director;

  void EndLoop();

 private:
  VP_DESCRIBED(MutinyEndLoop);
};

/// A scene that runs one timeline beat with Vudav removed and the doors locked, and puts the mech
/// back as it was when it leaves for the next milestone.
class OddIdeaSceneManager final : public Component {
 public:
  Ref<AutowalkController> _autowalkController;
  Ref<SimpleTimelineSequenceRunner> timelineSequence;
  Ref<LoadMilestoneAction> nextSceneMilestone;

  void GoToNextScene();
  void CleanUp();

 private:
  VP_DESCRIBED(OddIdeaSceneManager);

  void WhenStarted() override;

  struct LockedDoor {
    Ref<SlidingDoor> door;
    bool wasLocked = false;
  };
  std::vector<LockedDoor> doors;
};

}  // namespace vp
