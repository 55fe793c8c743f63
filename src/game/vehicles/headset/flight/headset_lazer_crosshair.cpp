/*
 * Places a laser's crosshair and shows how far its shot has come. PositionCrosshair casts a ray
 * from the laser point and looks for something worth shooting, and TickCrosshair sizes and colours
 * the dashes from the time since the last shot. The dashes share one material group, taken in Init
 * and given back on destruction. A separate trigger component reports bolts that pass through its
 * volume.
 */
#include "game/vehicles/headset/flight/headset_lazer_crosshair.h"

#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/labs/turbine_fan.h"
#include "game/chapters/topiary/labs/turbine_fan_blade.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/lights/breakable_light.h"
#include "game/render/lights/destructable_hanging_light.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {

namespace {

const PropertyId kOverrideVertexColor("_OverrideVertexColor");

}  // namespace

VP_DESCRIBE(HeadsetLazerCrosshair, Component) {
  VP_FIELDS(dashRenderers, circleObject, circleCurve, circleAnimTime, dashCurve, chargedColor,
            unchargedColor, targetColor, maxCrosshairDistance, maxScale, crosshairMask);
}

void HeadsetLazerCrosshair::Init(HeadsetLazer& laser) {
  o = laser;
  inited = true;
  // A headset that is set up again keeps the group it has: taking another each time would empty
  // the pool of shared groups.
  if (!dashMaterialGroup) {
    dashMaterialGroup =
        VPMaterialManager::GetNewMaterialGroup(GetSceneObject()->GetName() + " mat group", false);
  }
  for (const Ref<Renderer>& dash : dashRenderers) {
    if (dashMaterialGroup) dashMaterialGroup->AddRenderer(dash);
    // The dashes are scaled through their parents, here and in TickCrosshair, which leaves the
    // renderers' own scale alone.
    dash->GetTransform()->GetParent()->SetLocalScale(maxScale);
  }
}

void HeadsetLazerCrosshair::WhenDestroyed() { ReturnMaterialGroup(); }

void HeadsetLazerCrosshair::ReturnMaterialGroup() {
  // The handle is emptied as the group goes back, so the laser and the crosshair may both call
  // this on destruction and the group is returned once.
  if (dashMaterialGroup) std::exchange(dashMaterialGroup, nullptr)->ReturnToPool();
}

void HeadsetLazerCrosshair::PositionCrosshair(Transform& pivot, bool enable) {
  const Ref<SceneObject> object = GetSceneObject();
  if (!enable) {
    if (object->IsActiveSelf()) object->SetActive(false);
    return;
  }
  if (!object->IsActiveSelf()) object->SetActive(true);
  // maxCrosshairDistance is in the parent's units and ray lengths are in world units. With a
  // distance of 10 and a scale of 0.5, the ray reaches 10 metres, and surfaces up to 5 metres away
  // can hold the crosshair.
  const float scale = GetTransform()->GetParent()->GetLossyScale().x;
  aimHit = Physics::Raycast(Ray(pivot.GetPosition(), pivot.GetForward()),
                            maxCrosshairDistance * 2.0f * scale, crosshairMask, Triggers::Ignore);
  if (aimHit) {
    currentTarget = nullptr;
    // A bolt in the line of fire counts as no hit, or the crosshair would jump back onto the
    // laser's own shots.
    if (!aimHit.collider->FindComponent<HeadsetLazerBullet>()) {
      if (IsValidLazerTarget(*aimHit.collider)) {
        currentTarget = aimHit.collider;
        return;
      }
      // A plain surface in the farther half of the ray is passed over, and the crosshair rests at
      // its usual distance. Only targets count out there.
      if (aimHit.distance <= maxCrosshairDistance * scale) {
        GetTransform()->SetPosition(aimHit.point);
        FaceCamera();
        return;
      }
    }
  }
  SetNonHitCrosshairPosition();
}

void HeadsetLazerCrosshair::SetNonHitCrosshairPosition() {
  GetTransform()->SetLocalPosition({0.0f, 0.0f, maxCrosshairDistance});
  FaceCamera();
}

void HeadsetLazerCrosshair::FaceCamera() {
  // Without a main camera the crosshair keeps the rotation it has.
  if (const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform()) {
    GetTransform()->LookAt(camera->GetPosition());
  }
}

// Looks up through the parents, since the collider struck is often on a child of the target. An
// object that is not glitchable can still qualify through one of the other components.
bool HeadsetLazerCrosshair::IsValidLazerTarget(const Collider& hit) {
  if (const Ref<VPObject> object = hit.FindInParents<VPObject>(); object && object->isGlitchable) {
    return true;
  }
  return hit.FindInParents<DestructableHangingLight>() ||
         hit.FindInParents<VulnerablePointSculpture>() ||
         hit.FindInParents<HeadsetLazerTrigger>() || hit.FindInParents<VPEnemy>() ||
         hit.FindInParents<VPVulnerableSculpture>() || hit.FindInParents<BreakableLight>() ||
         hit.FindInParents<TurbineFanBlade>() || hit.FindInParents<TurbineFan>();
}

void HeadsetLazerCrosshair::SetDashColor(Color color) {
  if (dashMaterialGroup) dashMaterialGroup->SetVector(kOverrideVertexColor, color.ToVec4());
}

void HeadsetLazerCrosshair::TickCrosshair(float lastShotTime) {
  const float elapsed = Time::Now() - lastShotTime;
  const float shotTime = o->laserTime;
  // The clock starts at the trigger press and laserTime is also the length of the shot routine, so
  // the dashes grow for as long as the side cannot fire. Halfway, at 0.3 s of 0.6, the curve is
  // read at 0.5.
  if (elapsed <= shotTime) {
    if (circleObject->IsActiveSelf()) circleObject->GetTransform()->SetLocalScale(Vec3::Zero());
    const float grown = dashCurve.Evaluate(Math::Clamp01(elapsed / shotTime));
    for (const Ref<Renderer>& dash : dashRenderers) {
      dash->GetTransform()->GetParent()->SetLocalScale(maxScale * grown);
    }
    // The flags save setting the same colour every step. Both are tested because the target colour
    // can go on while the uncharged flag is still set.
    if (!unchargedColorEnabled || hasTargetColorEnabled) {
      SetDashColor(unchargedColor);
      unchargedColorEnabled = true;
      hasTargetColorEnabled = false;
    }
    return;
  }
  // Time since the shot ended, as a share of circleAnimTime. A side that has not fired yet has a
  // last shot at minus infinity, so this is infinite and the circle is switched off.
  const float popped = (elapsed - shotTime) / circleAnimTime;
  if (popped <= 1.0f) {
    circleObject->SetActive(true);
    circleObject->GetTransform()->GetParent()->SetLocalScale(maxScale *
                                                             circleCurve.Evaluate(popped));
  } else if (circleObject->IsActiveSelf()) {
    circleObject->SetActive(false);
  }
  if (currentTarget) {
    if (!hasTargetColorEnabled) {
      SetDashColor(targetColor);
      hasTargetColorEnabled = true;
    }
    return;
  }
  if (unchargedColorEnabled) {
    SetDashColor(chargedColor);
    unchargedColorEnabled = false;
  }
  hasTargetColorEnabled = false;
}

VP_DESCRIBE(HeadsetLazerTrigger, Component) { VP_FIELDS(OnLazerEnter, OnLazerExit, destroyLazer); }

void HeadsetLazerTrigger::WhenTriggerEntered(Collider& other) {
  // Other colliders are ignored on the way in and out, so listeners hear of bolts alone.
  if (!other.FindComponent<HeadsetLazerBullet>()) return;
  lazerInside = true;
  OnLazerEnter.Raise();
}

void HeadsetLazerTrigger::WhenTriggerExited(Collider& other) {
  const Ref<HeadsetLazerBullet> bolt = other.FindComponent<HeadsetLazerBullet>();
  if (!bolt) return;
  lazerInside = false;
  OnLazerExit.Raise();
  // The bolt is absorbed on leaving, not on entering, and after the event, so listeners run before
  // it is switched off.
  if (destroyLazer) bolt->ResetBullet();
}

}  // namespace vp
