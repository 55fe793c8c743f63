/*
 * The first touch by the target collider's object takes the card out of the hand and passes its
 * transform to C_Swipe. That coroutine glides the card above the anchor, lets it hover and lowers
 * it, and only then plays the sound, turns the light green and triggers the door. The material
 * instance made in WhenStarted is kept for that change of colour.
 */
#include "game/objects/controls/keycard_door_access.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

constexpr float kSwipeHeight = 0.2f;
// Seconds.
constexpr float kGlideTime = 0.5f;
constexpr float kHoverTime = 0.25f;
constexpr float kSwipeTime = 0.5f;

}  // namespace

VP_DESCRIBE(KeycardDoorAccess, Component) {
  VP_FIELDS(targetCol, doorAnim, keyAnchor, swipeSound, light);
}

void KeycardDoorAccess::WhenStarted() {
  lightMat = AssignMaterialInstance(light);
  SetSharedFloat(lightMat, "_OverrideVertexColorWeight", 1.0f);
  SetSharedColor(lightMat, "_Emissive", Color::Red());
  SetSharedColor(lightMat, "_OverrideVertexColor", Color::Black());
}

void KeycardDoorAccess::WhenTriggerEntered(Collider& other) {
  // Comparing transforms lets any collider on the target's own object count, not just the target
  // itself.
  if (hasTakenCard || !targetCol || other.GetTransform() != targetCol->GetTransform()) return;
  hasTakenCard = true;
  RigidBody& body = *other.GetBody();
  // Keeps forces and gravity from moving the card while the tweens place it.
  body.SetKinematic(true);
  VPObject& card = *body.FindComponent<VPObject>();
  card.DropMe();
  // Stops a hand from taking the card back in the middle of the swipe.
  card.ungrabbable = true;
  GlobalCoroutineContainer::AddThread(C_Swipe(body.GetTransform()), this);
}

Routine KeycardDoorAccess::C_Swipe(Ref<Transform> card) {
  const auto glide = [this, card, start = VPTransform(*card)](float t) {
    // Worked out anew at each step, so the glide still ends above the anchor if the reader moves
    // meanwhile.
    const VPTransform above(keyAnchor->GetPosition() + Vec3::Up() * kSwipeHeight,
                            keyAnchor->GetRotation());
    VPTransform::Lerp(start, above, t).applyToAbsoluteValuesOf(*card);
  };
  co_yield ZoExtensions::zoTween(this, glide, kGlideTime);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHoverTime, this);

  // The start is captured after the hover, with the card 0.2 above the anchor. Only the position
  // changes from here on.
  const auto swipe = [this, card, start = card->GetPosition()](float t) {
    card->SetPosition(Lerp(start, keyAnchor->GetPosition(), t));
  };
  co_yield ZoExtensions::zoTween(this, swipe, kSwipeTime);

  swipeSound->PlayOnSelf();
  SetSharedColor(lightMat, "_Emissive", Color::Green());
  doorAnim->SetTrigger("open");
}

}  // namespace vp
