/*
 * Turns a held button into a spray that puts out fires, and looks after the loose nozzle and its
 * hose. EveryFrame decides whether it sprays and keeps the answer in spraying; the C_Spray routine
 * runs for as long as that flag is set, while AfterFrame brings the nozzle home and feeds the
 * hose's material. The nozzle's body is kinematic while it is parked and simulated once FreeNozzle
 * has let it go, and the other methods read that flag to tell the two states apart. A fire is
 * reached through FireHazard::Extinguish, once a frame, after the aim has rested long enough.
 */
#include "game/mech/fire/fire_extinguisher.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/autowalk/extinguishable_object_behavior.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/fire/fire_hazard.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kPressHaptic = 0.3f;
constexpr float kSprayHaptic = 0.05f;
/// Objects that lie this far apart are different targets, and the aim starts anew.
constexpr float kTargetJump = 1.0f;
constexpr float kCloudLift = 0.0005f;
constexpr float kCloudColorRate = 4.0f;
constexpr float kHoldStillDrag = 9999.0f;

const PropertyId kPulsesId = "_hoseObjects";
const PropertyId kPulseCountId = "_numHoseObjects";
const PropertyId kPulseHeightId = "_pulseHeightMultiplier";
constexpr float kMaxPulseHeight = 0.5f;
constexpr float kPulseHeightRate = 5.0f;
constexpr float kHoseEnd = 0.99f;

bool IsTriggered(const VPObject& object) {
  // The grab test has to come first, since there may be no hand to take from the front of the
  // list. With two hands on the object, only the first one's button counts.
  return object.IsGrabbedByPlayer() &&
         VPInput::GetButton(VPInput::Intent::PrimaryToolAction,
                            object.grabbingPlayerHands.front()->GetHandSide());
}

bool IsAtDesk() { return VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr; }

void Buzz(const VPObject& object, float strength) {
  if (!object.IsGrabbedByPlayer()) return;
  VPInput::TriggerHaptic(strength, object.grabbingPlayerHands.front()->GetHandSide(),
                         HapticsPriority::ToolAdd);
}

void Withhold(VPObject& object) {
  // EveryFrame comes here in each frame that the body is not held, so the drop is made only when
  // there is something to drop.
  if (object.isGrabbed) object.DropMe();
  object.ungrabbable = true;
}

}  // namespace

VP_DESCRIBE(FireExtinguisher, Component) {
  VP_FIELDS(extinguisherObject, nozzleObject, nozzleRigidbody, baseTransform, nozzleTransform,
            nozzleLockedPosition, nozzleMaxDistance, nozzleMaxBreakDistance);
  VP_FIELDS(extinguishRange, sprayThrust, _fxMask, sprayInRangeTimer, handlePressSFX, spraySound);
  VP_FIELDS(extinguisherHandleTop, extinguisherHandleBot, topXRotation, botXRotation);
  VP_FIELDS(normalSprayCloudGradientMin, normalSprayCloudGradientMax, smokySprayCloudGradientMin,
            smokySprayCloudGradientMax, sprayLifetimeCurveMax, spraySizeCurve);
  VP_FIELDS(splineRope);
  VP_OPERATIONS(DisableExtinguisher, ReenableExtinguisher);
}

void FireExtinguisher::DisableExtinguisher() {
  Withhold(*nozzleObject);
  Withhold(*extinguisherObject);
}

void FireExtinguisher::ReenableExtinguisher() {
  nozzleObject->ungrabbable = false;
  extinguisherObject->ungrabbable = false;
}

void FireExtinguisher::WhenStarted() {
  ropePulsePositions.reserve(kMaxPulses);
  UpdateHosePulses();
  nozzleRigidbody->SetKinematic(true);
}

void FireExtinguisher::EveryFrame() {
  // Letting go of the body takes the nozzle away too. Clearing spraying lets a running C_Spray
  // finish by itself through EndSpray.
  if (!extinguisherObject->isGrabbed) {
    Withhold(*nozzleObject);
    spraying = false;
    return;
  }

  if (!doneParenting) {
    ParkNozzle();
    doneParenting = true;
  }
  nozzleObject->ungrabbable = false;
  if (nozzleObject->IsGrabbedByPlayer()) FreeNozzle();

  spraying = IsTriggered(*extinguisherObject) || IsTriggered(*nozzleObject);
  // Holding the button, or pressing both, must not start a second routine. EndSpray clears the
  // handle, so the next press can start a new one.
  if (spraying && !spraySafeRoutine.IsActive()) {
    spraySafeRoutine = GlobalCoroutineContainer::AddThread(C_Spray(), this);
  }
}

Routine FireExtinguisher::C_Spray() {
  BeginSpray();
  while (spraying) {
    DriveNozzle();
    AimSpray();
    co_yield Wait::NextFrame();
  }
  EndSpray();
}

void FireExtinguisher::BeginSpray() {
  if (!extinguisherFoam) {
    extinguisherFoam = VPParticleManager::PlayParticle(this, ParticleTypes::ExtinguisherFoam,
                                                       nozzleTransform, VPSpaces::MechInterior);
  }
  Buzz(*extinguisherObject, kPressHaptic);
  SetHandles(topXRotation, botXRotation);
  nozzleLockT = 0.0f;
  spraySound->PlayOnSelf();
  handlePressSFX->PlayOnSelf();
}

void FireExtinguisher::EndSpray() {
  spraySound->Stop();
  SetHandles(0.0f, 0.0f);
  StopEffect(extinguisherBounce);
  StopEffect(extinguisherFoam);
  spraySafeRoutine = nullptr;
}

void FireExtinguisher::SetHandles(float topDegrees, float bottomDegrees) {
  extinguisherHandleTop->SetLocalEuler({topDegrees, 0.0f, 0.0f});
  extinguisherHandleBot->SetLocalEuler({bottomDegrees, 0.0f, 0.0f});
}

// A held nozzle only buzzes in the hand. A loose one is let off its mount and pushed along its own
// up axis in each frame of the spray, until the drag set in MoveFreeNozzle holds it.
void FireExtinguisher::DriveNozzle() {
  if (nozzleObject->isGrabbed) {
    Buzz(*nozzleObject, kSprayHaptic);
    return;
  }
  // At a desk no second hand can take the nozzle off its holder: it sprays from there, the way the
  // pointer hand turns the body.
  if (IsAtDesk() && nozzleRigidbody->IsKinematic()) return;
  FreeNozzle();
  nozzleRigidbody->AddLocalForce(Vec3::Up() * sprayThrust);
}

// Steadiness is judged by the position of the object that was hit, not by the point of impact, so
// the spray may wander over one large object and keep its count. With the default 0.35 seconds and
// frames of 0.02, about 18 frames pass before ActOn is reached. A target 1.0 or more from the last
// one starts again at zero; a nearer one inherits the count.
void FireExtinguisher::AimSpray() {
  const Ray spray{nozzleTransform->GetPosition(), nozzleTransform->GetUp()};
  const RayHit hit = Physics::Raycast(spray, extinguishRange, _fxMask);
  if (!hit) {
    // A miss ends the cloud but leaves the count and the last position alone, so a spray that
    // slips off an object and returns goes on from where it was.
    StopEffect(extinguisherBounce);
    return;
  }

  currentSprayPosition = hit.collider->GetTransform()->GetPosition();
  if (Distance(currentSprayPosition, previousSprayPosition) >= kTargetJump) {
    sprayInRangeCount = 0.0f;
    StopEffect(extinguisherBounce);
  } else if (sprayInRangeCount < sprayInRangeTimer) {
    sprayInRangeCount += Time::Delta();
  } else {
    ActOn(hit);
  }
  previousSprayPosition = currentSprayPosition;
}

void FireExtinguisher::ActOn(const RayHit& hit) {
  float burntAmount = 0.0f;
  if (const Ref<RigidBody> body = hit.GetBody()) {
    body->AddForce(nozzleTransform->GetUp(), ForceKind::Acceleration);
    const Ref<VPObject> object = body->FindComponent<VPObject>();
    if (object && object->isBurning) {
      object->fireScript->Extinguish(true);
      // The call above may have put the fire out, and Release has then cleared fireScript already.
      // The cloud gets 0 in that case, as on a thing that does not burn.
      if (object->fireScript) burntAmount = object->fireScript->GetBurntAmount();
    }
    if (const auto target = body->FindComponent<ExtinguishableObjectBehavior>()) {
      target->Extinguish(body);
    }
  }
  ShowCloud(hit.point, burntAmount);
}

// Lifetime and size follow the fire at once, while the colours ease: at 0.02 seconds a frame, each
// step covers 4 * 0.02, or 8 percent, of the gap that is left. A burntAmount of 0.5 aims halfway
// between the plain and the smoky colours.
void FireExtinguisher::ShowCloud(Vec3 point, float burntAmount) {
  if (!extinguisherBounce) {
    extinguisherBounce = VPParticleManager::PlayParticle(this, ParticleTypes::ExtinguisherSmoke,
                                                         GetTransform(), VPSpaces::MechInterior);
    if (!extinguisherBounce) return;
    // The easing below works from the colours the effect holds, so a new cloud is given the plain
    // ones to start from.
    ParticleColor& range = extinguisherBounce->GetParticleSystemForLayer(0)->colorOverLife;
    range.min = normalSprayCloudGradientMin;
    range.max = normalSprayCloudGradientMax;
  }
  extinguisherBounce->SetPosition(point + Vec3::Up() * kCloudLift);

  ParticleSystem& cloud = *extinguisherBounce->GetParticleSystemForLayer(0);
  cloud.startLifetime = sprayLifetimeCurveMax.Evaluate(burntAmount);
  cloud.startSize = spraySizeCurve.Evaluate(burntAmount);
  targetSprayCloudGradientMin =
      Lerp(normalSprayCloudGradientMin, smokySprayCloudGradientMin, burntAmount);
  targetSprayCloudGradientMax =
      Lerp(normalSprayCloudGradientMax, smokySprayCloudGradientMax, burntAmount);
  ParticleColor& range = cloud.colorOverLife;
  range.min = Lerp(range.min, targetSprayCloudGradientMin, kCloudColorRate * Time::Delta());
  range.max = Lerp(range.max, targetSprayCloudGradientMax, kCloudColorRate * Time::Delta());
}

void FireExtinguisher::StopEffect(std::shared_ptr<ParticleFXInstance>& effect) {
  // An effect that has passed to another owner is left running, but the pointer is dropped either
  // way. It comes by reference so that the member itself turns null, which tells BeginSpray and
  // ShowCloud to ask for a new one.
  if (effect && effect->owner == this) VPParticleManager::StopParticle(effect);
  effect = nullptr;
}

void FireExtinguisher::FreeNozzle() {
  // DriveNozzle and EveryFrame call this frame after frame; only the first call has anything to
  // change.
  if (!nozzleRigidbody->IsKinematic()) return;
  nozzleRigidbody->SetKinematic(false);
  nozzleObject->GetTransform()->SetParent(GetTransform());
}

void FireExtinguisher::ParkNozzle() {
  Transform& nozzle = *nozzleObject->GetTransform();
  nozzleRigidbody->SetKinematic(true);
  nozzle.SetParent(extinguisherObject->GetTransform());
  nozzle.SetPose(nozzleLockedPosition->GetPosition(), nozzleLockedPosition->GetRotation());
}

void FireExtinguisher::AfterFrame() {
  const Transform& nozzle = *nozzleObject->GetTransform();
  const float hoseLength = Distance(baseTransform->GetPosition(), nozzle.GetPosition());
  if (splineRope) {
    // Both tangents grow with the distance, so the curve keeps its shape: at 0.1 they are 0.1 and
    // 0.12 long. The minus sign makes the hose meet the nozzle from behind.
    splineRope->customEndTangent = nozzle.GetUp() * -hoseLength;
    splineRope->customBeginningTangent = baseTransform->GetForward() * (1.2f * hoseLength);
  }
  if (!nozzleRigidbody->IsKinematic()) UpdateHosePulses();

  if (nozzleObject->IsGrabbedByPlayer()) {
    nozzleLockT = 0.0f;
  } else {
    MoveFreeNozzle(hoseLength);
  }
}

// Runs while no player holds the nozzle. After a spray it glides home within about a second.
// nozzleLockT is the share of the remaining way taken in one frame, not of the whole way, so the
// nozzle closes in faster than a straight blend would.
void FireExtinguisher::MoveFreeNozzle(float hoseLength) {
  if (spraying) {
    if (hoseLength > nozzleMaxBreakDistance) {
      nozzleObject->DropMe();
    } else {
      // With the default distances, a hose of 0.08 leaves the nozzle free, and one of 0.12 gives
      // it enough drag to stand against the thrust.
      const bool isTaut = hoseLength > nozzleMaxDistance && hoseLength < nozzleMaxBreakDistance;
      nozzleRigidbody->SetDrag(isTaut ? kHoldStillDrag : 0.0f);
    }
    nozzleLockT = 0.0f;
    return;
  }

  nozzleLockT = Math::Clamp01(nozzleLockT + Time::Delta());
  if (nozzleRigidbody->IsKinematic()) return;
  Transform& nozzle = *nozzleObject->GetTransform();
  nozzle.SetPose(Lerp(nozzle.GetPosition(), nozzleLockedPosition->GetPosition(), nozzleLockT),
                 Lerp(nozzle.GetRotation(), nozzleLockedPosition->GetRotation(), nozzleLockT));
  // The clamp lets nozzleLockT reach 1, where the nozzle is already home. Parking makes it
  // kinematic, and the test above then ends the glide.
  if (nozzleLockT > 0.99999f) ParkNozzle();
}

void FireExtinguisher::UpdateHosePulses() {
  pulseHeightMultiplier = Math::MoveTowards(
      pulseHeightMultiplier, spraying ? kMaxPulseHeight : 0.0f, kPulseHeightRate * Time::Delta());
  // The limit on the count also keeps the copy below within the fixed array. The random gap spaces
  // the pulses unevenly.
  if (spraying && Time::Now() > timeOfNextRopePulse && ropePulsePositions.size() < kMaxPulses) {
    ropePulsePositions.push_back(0.0f);
    timeOfNextRopePulse = Time::Now() + Random::Range(0.02f, 0.2f);
  }

  // A pulse covers 1.0 a second, so it needs about a second for the whole hose.
  for (float& pulse : ropePulsePositions) pulse += Time::Delta();
  std::erase_if(ropePulsePositions, [](float pulse) { return pulse > kHoseEnd; });
  // Slots beyond the live pulses are zeroed, or they would keep the positions of pulses that have
  // left.
  ropePulsePositionsForShader.fill(0.0f);
  std::ranges::copy(ropePulsePositions, ropePulsePositionsForShader.begin());
  if (!splineRope) return;

  const Ref<Material> hose = splineRope->MaterialInstance;
  VPMaterialManager::SetBaseMaterialFloatArray(hose, kPulsesId, ropePulsePositionsForShader);
  VPMaterialManager::SetBaseMaterialFloat(hose, kPulseCountId, ropePulsePositions.size());
  VPMaterialManager::SetBaseMaterialFloat(hose, kPulseHeightId, pulseHeightMultiplier);
}

}  // namespace vp
