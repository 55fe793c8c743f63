/*
 * Turns frame-by-frame spray reports into start, update and stop events: Extinguish marks the
 * frame and opens an episode if none is open, and EveryFrame uses up the mark and closes the
 * episode after enough dry time.
 */
#include "game/chapters/spa/autowalk/extinguishable_object_behavior.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ExtinguishableObjectBehavior, Component) { VP_FIELDS(stopExtinguishTimeBuffer); }

void ExtinguishableObjectBehavior::Extinguish(Ref<RigidBody> body) {
  hitWithExtinguisherThisFrame = true;
  if (!hitWithExtinguisher) StartExtinguish(body);
}

void ExtinguishableObjectBehavior::StartExtinguish(Ref<RigidBody> body) {
  OnStartExtinguish.Raise(body);
  objRB = body;
  _extinguishTime = 0.0f;
  _notExtinguishedTimer = 0.0f;
  hitWithExtinguisher = true;
}

void ExtinguishableObjectBehavior::EveryFrame() {
  const bool wasHit = std::exchange(hitWithExtinguisherThisFrame, false);
  if (!hitWithExtinguisher) return;
  ExtinguishUpdate.Raise(objRB);
  _extinguishTime += Time::Delta();
  if (wasHit) return;

  // Spray pauses this count without resetting it: at a buffer of 0.25, two dry stretches of 0.15
  // seconds end the episode even with spray between them.
  _notExtinguishedTimer += Time::Delta();
  if (_notExtinguishedTimer < stopExtinguishTimeBuffer) return;
  OnStopExtinguish.Raise(objRB);
  hitWithExtinguisher = false;
  objRB = nullptr;
}

}  // namespace vp
