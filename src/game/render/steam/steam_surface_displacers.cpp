// What pushes a steam surface aside.

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/compute.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/render/steam/steam_surface.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {
namespace {

// Slot i of both arrays describes one sphere: the start holds its current position and radius, the
// end its previous position and strength.
const PropertyId startNames[] = {"_DisplStart0", "_DisplStart1", "_DisplStart2", "_DisplStart3",
                                 "_DisplStart4"};
const PropertyId endNames[] = {"_DisplEnd0", "_DisplEnd1", "_DisplEnd2", "_DisplEnd3",
                               "_DisplEnd4"};

constexpr float kSoftLandingSwell = 1.25f;
constexpr float kHardLandingSwell = 2.0f;
constexpr float kHardLandingIntensity = 0.25f;
constexpr float kSecondSwellStart = 0.75f;  // of the eased recovery
constexpr float kRetractingGloveShare = 0.5f;
constexpr float kMinObjectRadius = 0.65f;
constexpr float kMaxObjectRadius = 2.75f;
constexpr float kMinObjectSpeed = 0.3f;
constexpr float kMaxObjectSpeed = 3.0f;

/// The factor on the mech's radius, which swells twice while it recovers from a landing.
float LandingSwell(const MechLocomotion& locomotion) {
  // An intensity of 0 peaks at 1.25, 0.125 at 1.625 and 0.25 at 2.
  const float peak = Math::Lerp(kSoftLandingSwell, kHardLandingSwell,
                                locomotion.LandingIntensity / kHardLandingIntensity);
  const float eased = Easing::easeOutQuad(0.0f, 1.0f, locomotion.LandingRecoveryProgress);
  // The swell climbs from 0 to 1 until eased reaches 0.75, drops to 0 and climbs again. Eased
  // 0.375 and 0.875 both give 0.5. As the easing is quadratic, 0.75 is reached halfway through the
  // recovery.
  const float swell = eased < kSecondSwellStart ? eased / kSecondSwellStart
                                                : Math::InverseLerp(kSecondSwellStart, 1.0f, eased);
  return Math::Lerp(1.0f, peak, swell);
}

}  // namespace

void SteamSurface::WhenTriggerEntered(Collider& other) {
  if (const Ref<VPObject> object = VPObject::TryGetObjectByCollider(other)) {
    // An object whose second collider enters must not be listed twice. Erasing it first also moves
    // it to the end, where UpdateObjectDisplacers looks first.
    std::erase(objsInsideSurf, object);
    objsInsideSurf.push_back(object);
  }
}

void SteamSurface::WhenTriggerExited(Collider& other) {
  std::erase(objsInsideSurf, VPObject::TryGetObjectByCollider(other));
}

void SteamSurface::UpdateDisplacers(ComputeProgram& program, const VPMech& mech) {
  // Each ApplyToComputeShader call takes the next slot, so this order is the priority. The mech
  // always takes one and the gloves up to two, which leaves two to four of the five for objects.
  NActiveDisplacers = 0;
  UpdateMechDisplacer(program, mech);
  UpdateBoxingGloveDisplacers(program, mech.boxingGloveTool, boxingGloveRDisplacer);
  UpdateBoxingGloveDisplacers(program, mech.boxingGloveToolLeft, boxingGloveLDisplacer);
  UpdateObjectDisplacers(program);
  for (int slot = NActiveDisplacers; slot < maxDisplacers; ++slot) {
    // Unused slots would otherwise keep what an earlier frame or another surface set.
    program.SetVector(startNames[slot], Vec4::Zero());
    program.SetVector(endNames[slot], Vec4::Zero());
  }
}

void SteamSurface::UpdateMechDisplacer(ComputeProgram& program, const VPMech& mech) {
  const MechLocomotion& locomotion = *mech.locomotion;
  float radius = MechRadius;
  float strength = MechDisplStrength;
  if (locomotion.RecoveringFromLanding) {
    radius *= LandingSwell(locomotion);
  } else if (locomotion.IsAirbone()) {
    strength = Math::Lerp(strength, 0.0f, Time::Delta());
  }
  ApplyToComputeShader(program, mechDisplacer, locomotion.characterController->GetTransform(),
                       radius, strength);
}

void SteamSurface::UpdateBoxingGloveDisplacers(ComputeProgram& program, Ref<PlugGun> gun,
                                               DisplacerInfo& displacer) {
  if (!gun) return;
  const bool isRetracting = gun->GetPlugState() == PlugGun::PlugState::Retracting;
  // An idle glove takes no slot and isn't followed, so its next shot starts without a sweep from
  // where the last one ended.
  if (!gun->IsFiring() && !isRetracting) return;
  ApplyToComputeShader(program, displacer, gun->plugHead->GetTransform(), BoxingGloveDisplRad,
                       BoxingGloveDisplStrength * (isRetracting ? kRetractingGloveShare : 1.0f));
}

void SteamSurface::UpdateObjectDisplacers(ComputeProgram& program) {
  size_t used = 0;
  // Going backwards serves the newest objects first and lets the loop erase entry i without
  // shifting those still to visit.
  for (auto i = std::ssize(objsInsideSurf) - 1; i >= 0 && NActiveDisplacers < maxDisplacers; --i) {
    const Ref<VPObject> object = objsInsideSurf[i];
    // An object dropped here counts again only after another trigger entry.
    if (!object || !object->GetSceneObject()->IsActiveInHierarchy() || object->isInside) {
      objsInsideSurf.erase(objsInsideSurf.begin() + i);
      continue;
    }
    const Vec3 extents = ZoExtensions::GetBounds(object->colliders).extents;
    const float radius = ObjectDisplRadMult * ZoExtensions::MaxComponent(extents);
    const float speed = object->rb ? object->rb->GetVelocity().Length() : 0.0f;
    // Cache entries go by position in this pass, not by object. When the list shifts, an entry
    // meets another transform and Follow restarts its sweep. The mech's slot keeps `used` within
    // the four entries. An object at rest or without a body still pushes with 0.3 of the strength;
    // above speed 3 it gains no more.
    ApplyToComputeShader(
        program, objDisplacerCache.at(used++), object->GetTransform(),
        Math::Clamp(radius, kMinObjectRadius, kMaxObjectRadius),
        ObjectDisplStrength * Math::Clamp(speed, kMinObjectSpeed, kMaxObjectSpeed));
  }
}

void SteamSurface::ApplyToComputeShader(ComputeProgram& program, DisplacerInfo& displacer,
                                        Ref<Transform> followed, float radius, float strength) {
  displacer.Follow(followed, *GetTransform());
  program.SetVector(startNames[NActiveDisplacers], Vec4(displacer.currentPos, radius));
  program.SetVector(endNames[NActiveDisplacers], Vec4(displacer.prevPos, strength));
  ++NActiveDisplacers;
}

void SteamSurface::DisplacerInfo::Follow(Ref<Transform> followed, const Transform& surface) {
  const Vec3 local = surface.InverseTransformPoint(followed->GetPosition());
  // Followed in frames 10 and 11, a transform sweeps between the two positions. If frame 11 is
  // skipped, frame 12 starts afresh with both ends equal, instead of dragging a long sweep across
  // the gap. The old currentPos must be read before it is overwritten below.
  const bool isUnbroken = currPosFrame == Time::FrameCount() - 1 && pTransform == followed;
  prevPos = isUnbroken ? currentPos : local;
  currentPos = local;
  currPosFrame = Time::FrameCount();
  pTransform = followed;
}

}  // namespace vp
