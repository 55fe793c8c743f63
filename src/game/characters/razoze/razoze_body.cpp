/*
 * Turns touches on two parts of Razoze's body into calls on the one controller that holds her
 * state. A trigger contact has to pass a chain of early returns before it counts as a poke,
 * reaches `EyeWasPoked` and shows a pop. The lower half has no logic of its own and hands grab and
 * release on to the upper half.
 */
#include "game/characters/razoze/razoze_body.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze.h"
#include "game/objects/hands/hand_pose.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

namespace {

constexpr float kFrontPokeDot = 0.25f;  // the finger must come from her front at least this much

}  // namespace

VP_DESCRIBE(RazozeBody, Component) { VP_FIELDS(timesPoked, razozeController); }

VP_DESCRIBE(BottomRazoze, VPObjectBehavior) { VP_FIELDS(topRazoze); }

void RazozeBody::WhenTriggerEntered(Collider& other) {
  const Ref<MindHandTool> hand = other.FindInParents<MindHandTool>();
  if (!hand) return;
  const Ref<VPObject> razozeObject = razozeController->GetBaseObjSafe();
  // A poke counts only while she is held, and the next check rules out the holding hand, so it
  // takes another one.
  if (!razozeObject || razozeObject->GetNumGrabbers() == 0) return;
  if (std::ranges::count(razozeObject->grabbers, Ref<IGrabber>(hand)) > 0) return;
  if (hand->pose != HandPose::point) return;
  const Ref<Transform> body = GetTransform();
  const Vec3 handPosition = hand->GetTransform()->GetPosition();
  const Vec3 handToBody = (body->GetPosition() - handPosition).Normalized();
  // Both directions are unit length, so a hand straight in front of her gives 1 and one at her
  // side 0. The limit lets through hands up to about 75 degrees off her forward axis.
  if (Dot(handToBody, -body->GetForward()) <= kFrontPokeDot) return;
  ++timesPoked;
  razozeController->EyeWasPoked();
  const Vec3 at = other.GetBounds().ClosestPoint(body->GetPosition());
  const Quat facing = Quat::LookRotation(handPosition - body->GetPosition());
  VPParticleManager::PlayParticle(this, ParticleTypes::Pop, at, facing);
}

void BottomRazoze::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  Log::Info("Trying to get other razoze");
  topRazoze->GrabbingRazoze();
}

void BottomRazoze::OnGrabRelease(IGrabber& /*releasingGrabber*/) { topRazoze->OnLettingRazozeGo(); }

}  // namespace vp
