/*
 * Plays the beat at a plaza waypoint: the line first, then the visit event, then a sequence or,
 * without one, Razoze's leave. The routine's handle keeps a second start out while the first still
 * runs.
 */
#include "game/chapters/plaza/tutorial_waypoint.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(TutorialWaypoint, Component) {
  VP_FIELDS(onVisitWayPoint, distanceToTrigger, sequence, key, offset, line, keyReminder, index);
  VP_OPERATIONS(TryStartSequence);
}

Vec3 TutorialWaypoint::position() const { return GetTransform()->GetPosition() + offset; }

void TutorialWaypoint::WhenStarted() {
  if (!sequence) sequence = FindInChildren<RazozeSequence>();
}

void TutorialWaypoint::TryStartSequence() {
  if (startSeqRoutine.IsActive()) return;
  startSeqRoutine = GlobalCoroutineContainer::AddThread(StartSequence(), Razoze::instance);
}

Routine TutorialWaypoint::StartSequence() {
  used = true;
  const Ref<Razoze> razoze = Razoze::instance;
  if (line && razoze) co_yield razoze->dialogue->PlayAndAwaitDialogue(line);
  // Taken with or without a line, so that listeners are not called in the very frame in which the
  // line ended.
  co_yield Wait::NextFrame();
  if (onVisitWayPoint.HasListeners()) onVisitWayPoint.Raise();
  if (sequence) {
    sequence->TryPlaySequence(false);
  } else {
    // A waypoint without a sequence has nothing else to release Razoze.
    Log::Info("no sequence to play");
    if (razoze) razoze->LeaveWaypoint();
  }
}

}  // namespace vp
