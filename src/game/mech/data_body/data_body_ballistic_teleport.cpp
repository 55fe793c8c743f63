/*
 * Aims a teleport along a thrown arc from one hand and carries it out when the button is released.
 * TickAlternating checks permission, traces the arc, draws it and, on release, hands the
 * destination to the locomotion. BallisticTrace leaves its points in ballisticPath and the surface
 * it struck in destinationHit, which drawing and teleporting then read. SetSpace selects masks and
 * launch speed for inside or outside. Several entry points call Initialize, and the first call
 * does the work.
 */
#include "game/mech/data_body/data_body_ballistic_teleport.h"

#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {
namespace {

namespace Materials = VPMaterialManagerExtensions;

const PropertyId kSpaceIndex("_SpaceIndex");

/// Lifts the drawn arc clear of the floor.
constexpr Vec3 teleportVisualUpCheat{0.0f, 0.05f, 0.0f};
// In body scales.
constexpr float kHandClearance = 0.1f;
constexpr float kFootClearance = 0.1f;

void Show(const Component& part, bool shown) {
  ZoExtensions::SetActiveGentle(*part.GetSceneObject(), shown);
}

}  // namespace

VP_DESCRIBE(DataBodyBallisticTeleport, Component) {
  VP_FIELDS(pathEndMarker, doorOpener, handSide, initialBallisticVelInterior,
            initialBallisticVelExterior, gravityForce, maxRayIterations, rayIterationSeconds,
            maxWalkableAngleDeg, teleportCollisionMaskExterior, teleportValidMaskExterior,
            teleportCollisionMaskInterior, teleportValidMaskInterior, validDashMaterial, validColor,
            invaladColor, dashPrefab, dashSeparation);
  VP_READOUT("hasValidPoint", self.HasValidPoint());
}

void DataBodyBallisticTeleport::WhenStarted() {
  Initialize();
  HidePath();
}

void DataBodyBallisticTeleport::WhenDisabled() {
  if (pathEndMarker) HidePath();
}

void DataBodyBallisticTeleport::WhenDestroyed() {
  // Before Initialize this still refers to the material that was assigned, not to the clone owned
  // here, and must not be destroyed.
  if (isInitialized) Destroy(validDashMaterial);
}

void DataBodyBallisticTeleport::Initialize() {
  if (isInitialized) return;
  // DrawPath steps along the arc by this distance and would never finish with zero.
  if (dashSeparation <= 0.0f) Fail("dashSeparation must be above 0");
  validDashMaterial = validDashMaterial->Clone();
  isInitialized = true;
  validDashMaterial->SetColor(VPGlobalConstants::overrideVertexColorPropId, validColor);
  validDashMaterial->SetFloat(VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);

  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  dataLocomotion = player->dataLocomotion;
  mindHandTool = player->GetMindHand(handSide);
  const std::string name = fmt::format("{0} Hand Teleporter Dashes", EnumName(handSide));
  dashParent = SceneObject::Create(name, player->container)->GetTransform();
  for (Ref<Transform> part : {pathEndMarker, doorOpener}) {
    part->SetParent(player->container, Keep::LocalPose);
    part->SetLocalPosition(Vec3::Zero());
  }
  pathEndMarkerRenderers = pathEndMarker->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

void DataBodyBallisticTeleport::SetSpace(VPSpaces space) {
  // Needed first: the marker's renderers and the cloned material exist only after it.
  Initialize();
  currentSpace = space;
  const bool isInside = space == VPSpaces::MechInterior;
  teleportCollisionMask = isInside ? teleportCollisionMaskInterior : teleportCollisionMaskExterior;
  teleportValidMask = isInside ? teleportValidMaskInterior : teleportValidMaskExterior;
  initialBallisticVel = isInside ? initialBallisticVelInterior : initialBallisticVelExterior;

  for (Ref<Renderer> dash : pathDashes) VPStaticInterior::SetRendererSpace(dash, space);
  for (Ref<Renderer> part : pathEndMarkerRenderers) VPStaticInterior::SetRendererSpace(part, space);
  Materials::SetSharedInt(validDashMaterial, kSpaceIndex, ToInt(space));
}

bool DataBodyBallisticTeleport::MayAim() {
  Initialize();
  const Ref<VPObject> held = mindHandTool->GetGrabbedObject();
  return VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport) &&
         !dataLocomotion->IsTeleporting() && (!held || held->CanHoldingHandTeleport());
}

void DataBodyBallisticTeleport::TickAlternating() {
  if (!MayAim()) {
    if (std::exchange(wasAbleToTeleportLastFrame, false)) HidePath();
    // Or the next frame that allows aiming would read as a release.
    buttonDownLastFrame = false;
    return;
  }
  wasAbleToTeleportLastFrame = true;
  buttonHeld = VPInput::GetButton(VPInput::Intent::DataBodyTeleport, handSide);
  hasValidPoint = false;
  // The frame of the release is traced as well, so the teleport uses where the hand points now.
  if (buttonHeld || buttonDownLastFrame) {
    const Transform& hand = *mindHandTool->GetTransform();
    hasValidPoint = BallisticTrace(hand.GetPosition(), hand.GetForward());
    DrawPath();
  }
  if (IsButtonUp()) {
    HidePath();
    if (hasValidPoint) {
      // The last argument is 1 inside; with launch speeds of 5 inside and 15 outside, it would be
      // 3 outside.
      dataLocomotion->ExecuteBallisticTeleport(destinationHit.point, destinationHit,
                                               initialBallisticVel / initialBallisticVelInterior);
    }
  }
  buttonDownLastFrame = buttonHeld;
}

bool DataBodyBallisticTeleport::BallisticTrace(Vec3 origin, Vec3 direction) {
  // The path holds at least this point from here on, whatever the result, and DrawPath relies on
  // that when it takes the last one.
  ballisticPath.assign({origin});
  const float scale = dataLocomotion->GetBodyScale();
  if (Physics::IsSphereTouching(origin, kHandClearance * scale, teleportCollisionMask,
                                Triggers::Ignore)) {
    return false;
  }

  // Speed and gravity grow with the body alike, so the arc keeps its shape at any scale.
  const Vec3 velocity = direction * (initialBallisticVel * scale);
  const Vec3 gravity = dataLocomotion->GetBodyUp() * (-gravityForce * scale);
  Vec3 previous = origin;
  for (int i = 1; i < maxRayIterations; ++i) {
    const float t = rayIterationSeconds * static_cast<float>(i);
    // With a level throw at 5, gravity 10 and t = 0.5, the point lies 2.5 ahead of the hand and
    // 1.25 below it.
    const Vec3 point = origin + velocity * t + gravity * (t * t * 0.5f);
    if (const RayHit hit =
            Physics::Linecast(previous, point, teleportCollisionMask, Triggers::Ignore)) {
      // Leaves before the hit is stored, so the drawn arc stops at the last clear point.
      if (hit.collider->GetSceneObject()->HasTag("DontTeleport")) return false;
      destinationHit = hit;
      ballisticPath.push_back(hit.point + teleportVisualUpCheat);
      return CanStandAt(hit);
    }
    ballisticPath.push_back(point + teleportVisualUpCheat);
    previous = point;
  }
  destinationHit = {};
  return false;
}

bool DataBodyBallisticTeleport::CanStandAt(const RayHit& hit) const {
  const Vec3 up = dataLocomotion->GetBodyUp();
  // The cosine falls as the slope grows: with a limit of 45 degrees the bar is 0.707, so a slope
  // of 40 (0.766) passes and one of 50 (0.643) does not.
  if (Dot(hit.normal, up) <= Math::Cos(maxWalkableAngleDeg * Math::kDegToRad)) return false;
  if (!teleportValidMask.Contains(hit.collider->GetSceneObject()->GetLayer())) return false;

  const CapsuleCollider& body = *dataLocomotion->capsule;
  const float radius = ZoExtensions::GetScaledRadius(body);
  // Lifts the lower end so that level floor does not count as an obstacle. Radius 0.3, height 1.8
  // and scale 1 put the sphere centres at 0.4 and 1.5, which tests the room from 0.1 to 1.8.
  const Vec3 bottom = hit.point + up * (kFootClearance * dataLocomotion->GetBodyScale() + radius);
  const Vec3 top = hit.point + up * (ZoExtensions::GetScaledHeight(body) - radius);
  std::array<Ref<Collider>, 1> inTheWay;
  return Physics::OverlapCapsule(bottom, top, radius, inTheWay,
                                 ZoExtensions::GetCollisionMask(*body.GetSceneObject()),
                                 Triggers::Ignore) == 0;
}

void DataBodyBallisticTeleport::DrawPath() {
  size_t dashCount = 0;
  float nextDashAt = dashSeparation;  // from the start of the present segment
  for (size_t i = 1; i < ballisticPath.size(); ++i) {
    const Vec3 from = ballisticPath[i - 1];
    const float length = Distance(from, ballisticPath[i]);
    for (; nextDashAt <= length; nextDashAt += dashSeparation) {
      PlaceDash(dashCount++, Lerp(from, ballisticPath[i], nextDashAt / length));
    }
    // Carries the rest into the next segment to keep the spacing even across corners. With 0.3
    // between dashes and segments of 0.5, the first has a dash at 0.3 and the second at 0.1 and
    // 0.4. The value stays above zero, so a segment of no length is never divided by.
    nextDashAt -= length;
  }
  HideDashesFrom(dashCount);
  Materials::SetSharedColor(validDashMaterial, VPGlobalConstants::overrideVertexColorPropId,
                            hasValidPoint ? validColor : invaladColor);

  if (hasValidPoint) pathEndMarker->SetPosition(ballisticPath.back());
  pathEndMarker->SetRotation(Quat::FromTo(Vec3::Up(), destinationHit.normal));
  Show(*pathEndMarker, hasValidPoint);
  doorOpener->SetPosition(ballisticPath.back());
  Show(*doorOpener, true);
}

void DataBodyBallisticTeleport::PlaceDash(size_t index, Vec3 position) {
  // The pool grows by one when asked for the next index and never shrinks, so indexes must come in
  // order from zero, as DrawPath counts them.
  if (index == pathDashes.size()) {
    const Ref<Renderer> dash = Instantiate(dashPrefab, dashParent)->FindComponent<Renderer>();
    Materials::SetBaseMaterial(dash, validDashMaterial);
    VPStaticInterior::SetRendererSpace(dash, currentSpace);
    pathDashes.push_back(dash);
  }
  pathDashes[index]->GetTransform()->SetPosition(position);
  Show(*pathDashes[index], true);
}

void DataBodyBallisticTeleport::HideDashesFrom(size_t index) {
  // The index may equal the pool's size, which hides nothing, but must not exceed it.
  for (Ref<Renderer> dash : std::span(pathDashes).subspan(index)) Show(*dash, false);
}

void DataBodyBallisticTeleport::HidePath() {
  HideDashesFrom(0);
  Show(*pathEndMarker, false);
  Show(*doorOpener, false);
}

}  // namespace vp
