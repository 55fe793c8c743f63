/*
 * A set of small behaviours that share no state, each answering a grab, a release, an enabling, a
 * wired event or the vacuum with a call or two. Only the snapping part also works on every frame.
 */
#include "game/objects/behaviors/small_behaviors.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(RockHoldBehaviour, VPObjectBehavior) {
  VP_FIELDS(rootBehaviour);
  VP_OPERATIONS(Detach, Reattach);
}

// Once it is not kinematic, the body answers to forces again.
void RockHoldBehaviour::Detach() { baseObj->rb->SetKinematic(false); }

void RockHoldBehaviour::Reattach() { rootBehaviour->Root(); }

VP_DESCRIBE(PcOnlyObj, Component) {}

// Runs at each enabling, so activating the object again is undone at once.
void PcOnlyObj::WhenEnabled() { GetSceneObject()->SetActive(false); }

VP_DESCRIBE(NoisyGrabbedObject, VPObjectBehavior) {
  VP_FIELDS(OnGrabInitializedAudioEvent, OnGrabReleasedAudioEvent);
  VP_OPERATIONS(PlayOnGrabInitializedAudioEvent, PlayOnGrabReleasedAudioEvent);
}

void NoisyGrabbedObject::PlayOnGrabInitializedAudioEvent() {
  // The event can be set and still lack its data, so both are checked. A missing sound is logged,
  // and the grab goes on.
  if (OnGrabInitializedAudioEvent && OnGrabInitializedAudioEvent->data) {
    OnGrabInitializedAudioEvent->PlayOnSelf();
  } else {
    Log::Error("[{}]OnGrabInitializedAudioEvent or audio data missing or null", GetName());
  }
}

void NoisyGrabbedObject::PlayOnGrabReleasedAudioEvent() {
  if (OnGrabReleasedAudioEvent && OnGrabReleasedAudioEvent->data) {
    OnGrabReleasedAudioEvent->PlayOnSelf();
  } else {
    Log::Error("[{}]OnGrabReleasedAudioEvent or audio data missing or null", GetName());
  }
}

VP_DESCRIBE(SnappableObjBehavior, VPObjectBehavior) { VP_FIELDS(_snapTarget, _snapBackSpeed); }

// EveryFrame writes this rotation back even before the first grab, so it needs a value from the
// start.
void SnappableObjBehavior::WhenStarted() { _lastRot = GetTransform()->GetLocalRotation(); }

void SnappableObjBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  GetTransform()->SetPosition(_snapTarget->GetPosition());
  _lastRot = GetTransform()->GetLocalRotation();
}

void SnappableObjBehavior::EveryFrame() {
  if (baseObj->isGrabbed) return;
  Transform& part = *GetTransform();
  // Covers a share of what is left: at 0.02 seconds and a speed of 0.5, one hundredth a frame.
  // That trails a moving target softly, while the jump on release closes the large gap.
  part.SetPosition(
      Lerp(part.GetPosition(), _snapTarget->GetPosition(), Time::Delta() * _snapBackSpeed));
  // Local, so the part still turns along with its parent.
  part.SetLocalRotation(_lastRot);
}

VP_DESCRIBE(DeadAvatarName, VPObjectBehavior) { VP_FIELDS(nameText, glitchNames); }

void DeadAvatarName::OnVacuumSuck(ShopVacTool& /*tool*/, float /*distToTool*/) {
  // The list must not be empty, as at() throws then. The same name can come up twice running.
  nameText->SetText(glitchNames.at(Random::Index(glitchNames.size())));
}

}  // namespace vp
