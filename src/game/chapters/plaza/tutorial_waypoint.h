#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"

namespace vp {

class RazozeSequence;
class TutorialController;
class VPDialogueData;

/// A point in the plaza where Razoze can start a beat, saying a line on arrival first.
class TutorialWaypoint final : public Component {
 public:
  Event<> onVisitWayPoint;
  float distanceToTrigger = 4.0f;
  Ref<RazozeSequence> sequence;
  Ref<TutorialController> controller;
  /// A key point is one of the plaza's main stops.
  bool key = false;
  Vec3 offset{0.0f, 1.0f, 0.0f};
  Ref<VPDialogueData> line;
  Ref<VPDialogueData> keyReminder;
  int index = 0;
  bool used = false;
  RoutineHandle startSeqRoutine;

  /// Where Razoze goes: the waypoint raised by `offset`.
  Vec3 position() const;

  /// Does nothing while the last start still runs.
  void TryStartSequence();

 private:
  VP_DESCRIBED(TutorialWaypoint);

  void WhenStarted() override;
  Routine StartSequence();
};

}  // namespace vp
