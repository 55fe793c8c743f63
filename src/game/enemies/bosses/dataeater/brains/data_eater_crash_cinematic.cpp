/*
 * Runs the set piece once TriggerEvent is called: the body is shown, C_Sequence makes it scream
 * and follow the crash spline, and after that it either takes the looping spline or is hidden
 * again. Meanwhile relays on the trigger volumes call OnTriggerHit, which fires each pair's event
 * at most once per run by removing the pair from remainingEventColliders. DoReset refills that
 * list and makes the piece ready again.
 */
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(DataEaterCrashCinematic::TriggerEventPair) { VP_FIELDS(trigger, ovelEvent); }

VP_DESCRIBE(DataEaterCrashCinematic, Component) {
  VP_FIELDS(body, crashSpline, crashSplineSpeedMultiplier, eventColliders, endBehavior, endSpline,
            endSplineSpeedMultiplier);
  VP_OPERATIONS(TriggerEvent, DoReset);
}

void DataEaterCrashCinematic::WhenStarted() {
  // The working list shares its pairs with eventColliders, so the reporter set below is seen
  // through both.
  remainingEventColliders = eventColliders;
  for (const std::shared_ptr<TriggerEventPair>& pair : eventColliders) {
    pair->eventReporter = pair->trigger->GetSceneObject()->FindOrAddComponent<ObjectTrigger>();
    pair->eventReporter->OnAnyTriggerEnter.Add(
        *this, [this](ObjectTrigger& reporter, Collider& other, ObjectTrigger::ImpactType) {
          OnTriggerHit(reporter, other);
        });
  }
  body->GetSceneObject()->SetActive(false);
}

void DataEaterCrashCinematic::WhenDestroyed() {
  for (const std::shared_ptr<TriggerEventPair>& pair : eventColliders) {
    // The reporter is still unset if the object is destroyed before WhenStarted.
    if (pair->eventReporter) pair->eventReporter->OnAnyTriggerEnter.RemoveAll(*this);
  }
}

void DataEaterCrashCinematic::TriggerEvent() {
  if (hasBeenTriggered) return;
  Log::Info("DataEater Crash Cinematic triggered on {}", GetSceneObject()->GetName());
  hasBeenTriggered = true;
  body->GetSceneObject()->SetActive(true);
  splineCoroutine = GlobalCoroutineContainer::AddThread(C_Sequence(), this);
  VPSceneManager::AddResettable(Ref<IResettable>(this));
}

Routine DataEaterCrashCinematic::C_Sequence() {
  const std::string name = GetSceneObject()->GetName();
  Log::Info("DataEater Crash Cinematic {0} starting", name);
  // The scream isn't waited for, so it plays during the crash, and closeAtEnd is false, so the
  // mouth is left open afterwards.
  body->Scream(false, true);
  auto crash = std::make_shared<DataEater::SplineTask>();
  crash->spline = crashSpline;
  crash->speedModifier = crashSplineSpeedMultiplier;
  body->FollowSpline(crash);
  co_yield crash->coroutine;
  Log::Info("DataEater Crash Cinematic {0} finished on spline", name);
  if (ShouldEndInSpline()) {
    Log::Info("DataEater Crash Cinematic {0} Body following looping spline", name);
    auto loop = std::make_shared<DataEater::SplineTask>();
    loop->spline = endSpline;
    loop->followIndefinitely = true;
    loop->speedModifier = endSplineSpeedMultiplier;
    body->FollowSpline(loop);
  } else {
    Log::Info("DataEater Crash Cinematic {0} Body Deactivating", name);
    body->GetSceneObject()->SetActive(false);
  }
}

void DataEaterCrashCinematic::OnTriggerHit(ObjectTrigger& reporter, Collider& other) {
  // Only solid colliders below the body count, so other things that enter a volume don't use up
  // its event.
  if (other.IsTrigger() || !other.GetTransform()->IsChildOf(body->GetTransform())) return;
  const auto found = std::ranges::find_if(
      remainingEventColliders, [&](const std::shared_ptr<TriggerEventPair>& pair) {
        return pair->eventReporter == Ref<ObjectTrigger>(&reporter);
      });
  if (found == remainingEventColliders.end()) return;
  Log::Info("DataEater Crash Cinematic {0} triggering event on ObjectTrigger {1}",
            GetSceneObject()->GetName(), reporter.GetSceneObject()->GetName());
  // The pair is copied first because erase invalidates the iterator. It leaves the list before the
  // event is raised, so a handler that causes another hit can't fire it twice.
  const std::shared_ptr<TriggerEventPair> pair = *found;
  remainingEventColliders.erase(found);
  pair->ovelEvent.Raise();
}

void DataEaterCrashCinematic::DoReset() {
  hasBeenTriggered = false;
  body->GetSceneObject()->SetActive(false);
  if (!eventColliders.empty()) remainingEventColliders = eventColliders;
  // The sequence stops first, so that the body's reset does not wake it into its ending.
  splineCoroutine.StopIfActive();
  body->DoReset();
}

}  // namespace vp
