/*
 * Turns the pose of a held handle into steering angles, and draws a yoke, a cord and a row of
 * rings that follow it within limits. Each frame the desk's direction may turn a free handle, the
 * pilot angles are measured from the handle, the yoke is posed from both, the cord is bent to the
 * yoke, and the rings are laid along the cord. Each step reads what earlier ones wrote, so their
 * order matters. Grabs and releases start routines that light the rings or draw the yoke back
 * alongside these updates.
 */
#include "game/objects/controls/yole_obj_behavior.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

/// The cord's tangents shrink by this while the player is out in the world.
constexpr float kWorldTangentScale = 0.065f;

constexpr float kRingTravelSpeed = 0.5f;  // cord lengths a second
constexpr float kRingStretchSpeed = 3.0f;
/// Lets the rings warn of an angle's limit before it is reached.
constexpr float kAngleWarningLead = 1.2f;

/// The cord narrows towards its middle, and the more the further it is pulled.
float GetRingWidth(float alongCord, float pulled) {
  // Unpulled, the width is about 0.31 at the ends and 0.21 in the middle; fully pulled, about 0.30
  // and 0.13.
  const float pinch = 0.3f + 0.2f * pulled;
  return 0.33f * (1.0f - pinch * Math::Sin(alongCord * Math::kPi) - 0.2f * pinch);
}

}  // namespace

VP_DESCRIBE(YoleObjBehavior, VPObjectBehavior) {
  VP_FIELDS(maxDistance, positionClampCurve, rotationClampCurve, deadzoneValues, angleConstraints,
            grabRing, numRings, defaultRingColor, outOfBoundsRingColor, ringColorCurve, yoleVisuals,
            initialTransform, connector, yoleBaseTransform, RetractDuration, RetractPositionCurve,
            RetractTangentCurve, RetractRotatonCurve, staticScale, grabbedScale, grabLoop,
            cTangentMag);
  VP_OPERATIONS(Activate, ResetYole, ResetToNeutral, SetOverridePositionTarget,
                ClearOverridePositionTarget);
}

void YoleObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.usePhysics = false;
  initialPosition = GetTransform()->GetLocalPosition();
  ResetYole();
  // The curve's value at the handle's limit. GetNormalizedAngle divides by it, so that the limit
  // reads as 1.
  constrainedMax = rotationClampCurve.Evaluate(1.0f);
}

void YoleObjBehavior::WhenStarted() { InitializeRings(VPSpaces::MechInterior); }

void YoleObjBehavior::Activate() { baseObj->ungrabbable = false; }

void YoleObjBehavior::ResetYole() {
  ResetToNeutral();
  baseObj->ungrabbable = true;
}

void YoleObjBehavior::ResetToNeutral() {
  GetTransform()->SetLocalRotation(Quat::Identity());
  // The line it was steered along belongs to where the craft was.
  deskDirection.reset();
  baseObj->DropMe();
}

void YoleObjBehavior::SteerFromDesk(std::optional<Vec3> direction) {
  // Only the change from a direction to none centres the handle, and not while a hand holds it.
  if (!direction && deskDirection && !baseObj->isGrabbed) {
    GetTransform()->SetLocalRotation(Quat::Identity());
  }
  deskDirection = direction;
}

Vec3 YoleObjBehavior::GetNeutralForward() const { return initialTransform->GetForward(); }

void YoleObjBehavior::EveryFrame() {
  if (deskDirection && !baseObj->isGrabbed) {
    // The craft pitches the other way to the handle's nose, as a yoke pulled back climbs.
    const Transform& neutral = *initialTransform;
    Vec3 toward = neutral.InverseTransformDirection(*deskDirection);
    toward.y = -toward.y;
    // Held upright about its nose: the view's line asks for no roll.
    GetTransform()->SetRotation(neutral.GetRotation() * Quat::LookRotation(toward, Vec3::Up()));
  }
  CalcPilotAngles();
  UpdateYoleVisuals();
  UpdateCord();
  UpdateRings();
}

float YoleObjBehavior::GetNormalizedAngle(int axis) const {
  // The cut is hard, with no rise from 0 at the edge. With a dead zone of 3, a limit of 30 and a
  // curve ending at 0.8, 3 degrees gives 0, 4 gives 0.17 and 24 gives 1. A limit of 0 keeps the
  // pilot angle at 0, which a dead zone of 0 or more catches here before the division.
  if (deadzoneValues[axis] >= Math::Abs(pilotAngles[axis])) return 0.0f;
  return pilotAngles[axis] / (constrainedMax * angleConstraints[axis]);
}

float YoleObjBehavior::ApplyRotationConstraint(float share) const {
  return Math::Sign(share) * rotationClampCurve.Evaluate(Math::Abs(share));
}

void YoleObjBehavior::CalcPilotAngles() {
  const auto measure = [this](Vec3 from, Vec3 to, Vec3 axis, float limit) {
    // A limit of 0 locks the axis, and must not reach the division below.
    if (limit == 0.0f) return 0.0f;
    const float angle = ZoExtensions::SignedClampedAngleOnPlane(from, to, axis, -limit, limit);
    // With a limit of 40 and the handle at 20 degrees the share is 0.5; if the curve gives 0.6
    // there, the pilot angle is 24.
    return limit * ApplyRotationConstraint(angle / limit);
  };
  const Transform& neutral = *initialTransform;
  const Transform& handle = *GetTransform();
  // Roll is measured between the right axes, since a turn about forward leaves forward where it
  // is.
  pilotAngles = {
      measure(neutral.GetForward(), handle.GetForward(), neutral.GetRight(), angleConstraints.x),
      measure(neutral.GetForward(), handle.GetForward(), neutral.GetUp(), angleConstraints.y),
      measure(neutral.GetRight(), handle.GetRight(), neutral.GetForward(), angleConstraints.z)};
}

void YoleObjBehavior::UpdateYoleVisuals() {
  // While a target is set, normDist keeps its last value, and the rings' width and colour go on
  // using it.
  if (overridePositionTarget) {
    yoleVisuals->SetPose(
        overridePositionTarget->GetPosition(),
        overridePositionTarget->GetRotation() * Quat::AngleAxis(180.0f, Vec3::Up()));
    return;
  }
  const Transform& neutral = *initialTransform;
  const Vec3 offset = GetTransform()->GetLocalPosition() - neutral.GetLocalPosition();
  // With a maxDistance of 2, a handle 3 away counts as 1; if the curve gives 0.5 there, the yoke
  // is drawn 1 from neutral.
  normDist = Math::Min(offset.Length() / maxDistance, 1.0f);
  yoleVisuals->SetLocalPosition(neutral.GetLocalPosition() +
                                offset.Normalized() * positionClampCurve.Evaluate(normDist) *
                                    maxDistance);
  // The retract routine turns the yoke itself, and a rotation set here would overwrite it. The
  // position still follows the handle, which that routine moves.
  if (retractRoutine.IsActive()) return;
  yoleVisuals->SetRotation(Quat::AngleAxis(pilotAngles.z, neutral.GetForward()) *
                           Quat::AngleAxis(pilotAngles.y, neutral.GetUp()) *
                           Quat::AngleAxis(pilotAngles.x, neutral.GetRight()) *
                           neutral.GetRotation());
}

void YoleObjBehavior::UpdateCord() {
  const bool isInWorld = VPStaticInterior::GetActiveSpace() == VPSpaces::World;
  const float length = (isInWorld ? kWorldTangentScale : 1.0f) * cTangentMag;
  connector->customBeginningTangent = yoleBaseTransform->GetForward() * length;
  connector->customEndTangent = yoleVisuals->GetForward() * length;
  connector->RefreshControlPoints();
}

void YoleObjBehavior::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  retractRoutine.StopIfActive();
  BlinkRings(true);
  if (!grabLoop->IsPlaying()) grabLoop->PlayEvent(GetTransform());
}

void YoleObjBehavior::OnGrabFixedUpdate() {
  if (shouldUpdateGrabTime) grabLerpTime += Time::Delta() * kRingTravelSpeed;
}

void YoleObjBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  if (baseObj->isGrabbed) return;
  // Steering is measured from the handle, so it need not wait for the drawn yoke to finish its way
  // back.
  GetTransform()->SetLocalRotation(Quat::Identity());
  retractRoutine.StopIfActive();
  retractRoutine = GlobalCoroutineContainer::AddThread(RetractRoutine(), this);
  grabLoop->Stop();
  BlinkRings(false);
}

Routine YoleObjBehavior::RetractRoutine() {
  const Vec3 startPos = yoleVisuals->GetLocalPosition();
  const Quat startRot = yoleVisuals->GetLocalRotation();
  // Taken once, in the parent's space, so that the backward swing keeps its direction while the
  // yoke turns.
  const Vec3 side =
      GetTransform()->GetParent()->InverseTransformDirection(-yoleVisuals->GetForward());
  const auto step = [this, startPos, startRot, side](float t) {
    // Unclamped, so that a curve going past 1 can carry the handle beyond its goal before it
    // settles.
    GetTransform()->SetLocalPosition(
        LerpUnclamped(startPos, initialPosition, RetractPositionCurve.Evaluate(t)) +
        side * RetractTangentCurve.Evaluate(t));
    yoleVisuals->SetLocalRotation(
        SlerpUnclamped(startRot, Quat::Identity(), RetractRotatonCurve.Evaluate(t)));
  };
  co_yield ZoExtensions::zoTween(this, step, RetractDuration);
}

void YoleObjBehavior::InitializeRings(VPSpaces space) {
  // The template is active while it is copied, so that the copies are active too.
  grabRing->SetActive(true);
  grabRingMatInst =
      VPMaterialManager::AssignMaterialInstance(grabRing->FindInChildren<MeshRenderer>());
  globalUnlitGroup =
      VPMaterialManager::GetGlobalMatGroupForFeatureRequest({VPShaderFeatures::Unlit, true});
  for (int i = 0; i < Math::CeilToInt(numRings); ++i) {
    const Ref<SceneObject> ring = VPSceneManager::Instantiate(*GetSceneObject(), grabRing, space);
    const Ref<MeshRenderer> renderer = ring->FindInChildren<MeshRenderer>();
    // All rings share one material instance, so UpdateRings colours them with a single call.
    VPMaterialManager::SetBaseMaterial(renderer, grabRingMatInst);
    ring->GetTransform()->SetParent(grabRing->GetTransform()->GetParent());
    grabRings.push_back(ring->GetTransform());
    grabRingRenderers.push_back(renderer);
  }
  grabRing->SetActive(false);
}

Color YoleObjBehavior::GetRingColor() const {
  const float steering =
      Math::Max(Math::Abs(GetNormalizedRightAngle()), Math::Abs(GetNormalizedForwardAngle()),
                Math::Abs(GetNormalizedUpAngle()));
  // With the lead of 1.2, an axis at 0.9 of its limit counts as 1.08, and one at about 0.83
  // already counts as 1.
  const float nearness = Math::Max(normDist, kAngleWarningLead * steering);
  return Lerp(outOfBoundsRingColor, defaultRingColor, ringColorCurve.Evaluate(nearness));
}

void YoleObjBehavior::UpdateRings() {
  if (grabRings.empty()) return;
  const float targetLength = baseObj->IsGrabbedByPlayer() ? grabbedScale : staticScale;
  for (size_t i = 0; i < grabRings.size(); ++i) {
    Transform& ring = *grabRings[i];
    // Ring 3 of 10 with a travel of 0.8 wraps from 1.1 to 0.1.
    const float alongCord = Math::Repeat(static_cast<float>(i) / numRings + grabLerpTime, 1.0f);
    ring.SetPosition(connector->GetSplinePointAtT(alongCord));
    const float width = GetRingWidth(alongCord, normDist);
    const float length =
        Math::MoveTowards(ring.GetLocalScale().z, targetLength, kRingStretchSpeed * Time::Delta());
    ring.SetLocalScale({width, width, length});
    if (i > 0) ring.LookAt(grabRings[i - 1]->GetPosition());
  }
  // The first ring faces the last, which has its place for this frame only once the loop is done.
  grabRings.front()->LookAt(grabRings.back()->GetPosition());
  VPMaterialManager::SetBaseMaterialColor(
      grabRingMatInst, VPGlobalConstants::overrideVertexColorPropId, GetRingColor());
}

void YoleObjBehavior::BlinkRings(bool on) {
  // Two sweeps at once would add and remove the same renderers. A sweep cut short may leave some
  // rings changed, but the next goes over them again.
  blinkRingRoutine.StopIfActive();
  blinkRingRoutine = GlobalCoroutineContainer::AddThread(BlinkRingsRoutine(on), this);
}

Routine YoleObjBehavior::BlinkRingsRoutine(bool on) {
  // On a grab the rings stand still during the sweep, so that the starting ring chosen below stays
  // the right one.
  shouldUpdateGrabTime = !on;
  const int count = Math::RoundToInt(numRings);
  // With a travel of 0.25 and 10 rings this gives ring 7, at 0.95 of the cord; ring 8 comes next
  // at 0.05, and the sweep runs on from there.
  const int start =
      Math::FloorToInt((1.0f - Math::Repeat(grabLerpTime, 1.0f)) * static_cast<float>(count));
  // One ring a frame, and the first one again at the end: 11 passes for 10 rings.
  for (int k = 0; count > 0 && k <= count; ++k) {
    const Ref<MeshRenderer> renderer = grabRingRenderers.at((start + k) % count);
    if (globalUnlitGroup && on) {
      globalUnlitGroup->AddRenderer(renderer);
    } else if (globalUnlitGroup) {
      globalUnlitGroup->RemoveRenderer(renderer);
    }
    co_yield Wait::NextFrame();
  }
  shouldUpdateGrabTime = on;
}

bool YoleObjBehavior::OnRoomCulledChange() {
  for (Ref<MeshRenderer> renderer : grabRingRenderers) renderer->SetEnabled(!baseObj->IsCulled());
  return false;
}

std::vector<Ref<Renderer>> YoleObjBehavior::GetRenderers(int /*group*/) {
  // InitializeRings leaves the template inactive, so the search has to include inactive objects.
  return grabRing->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

std::vector<VPFeatureCombination> YoleObjBehavior::GetFeatureCombinations(int /*group*/) {
  using VPShaderVariantRequestHelper::BasicVariantRequest;
  // The sweeps move rings into and out of the unlit group, so both variants are asked for.
  return {BasicVariantRequest(VPShaderFeatures::Unlit, true),
          BasicVariantRequest(VPShaderFeatures::Unlit, false)};
}

}  // namespace vp
