/*
 * Turns the tilt of a can into water for plants and seeds and into a visible, audible stream.
 * While the spout points down steeply enough, the can's EveryFrame sweeps a sphere along it and
 * waters the first seed or unfinished plant among the hits. ParticlePourController asks the same
 * IsPouring and scales the stream and its sound by how steeply the stream points.
 */
#include "game/chapters/topiary/props/water_can_obj_behavior.h"

#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"
#include "game/chapters/topiary/props/pot_obj_behavior.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kCastRadius = 0.225f;
constexpr float kCastStart = 0.1f;

}  // namespace

VP_DESCRIBE(WaterCanObjBehavior, VPObjectBehavior) {
  VP_FIELDS(objectMask, spout, sparkles, rayDistance);
  VP_READOUT("IsPouring", self.IsPouring());
}

bool WaterCanObjBehavior::IsPouring() const {
  // The dot product is the cosine of the angle between the two directions: 1 straight down, 0
  // level.
  return Dot(spout->GetForward(), Vec3::Down()) > kPourThreshold;
}

Vec3 WaterCanObjBehavior::CastOrigin() const {
  // The offset grows with the can: at a scale of 2 the sweep starts 0.2 ahead of the spout.
  return spout->GetPosition() +
         spout->GetForward() * kCastStart * GetTransform()->GetLossyScale().x;
}

void WaterCanObjBehavior::StopSparkles() {
  if (sparkles && sparkles->IsEmitting()) sparkles->Stop();
}

void WaterCanObjBehavior::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
  StopSparkles();
}

void WaterCanObjBehavior::EveryFrame() {
  isPouring = IsPouring();
  if (!isPouring) {
    StopSparkles();
    return;
  }
  const int count = Physics::SphereCastAll(Ray(CastOrigin(), spout->GetForward()),
                                           kCastRadius * GetTransform()->GetLossyScale().x,
                                           _hitInfos, rayDistance, objectMask, Triggers::Ignore);
  for (int index = 0; index < count; ++index) {
    const RayHit& hit = _hitInfos[index];
    const Ref<VPObject> object = VPObject::TryGetObjectByCollider(hit.collider);
    if (!object) continue;
    // Finished plants are passed over, so one in the way doesn't keep the water from a later hit.
    if (const Ref<PlantObjBehavior> plant = object->TryGetBehavior<PlantObjBehavior>();
        plant && !object->IsSatisfied()) {
      if (sparkles) {
        sparkles->GetTransform()->SetPosition(hit.collider->GetBounds().center);
        if (!sparkles->IsEmitting()) sparkles->Play();
      }
      plant->WaterObject();
      // One target a frame: WaterObject adds the frame's time, so a plant with two colliders in
      // the sweep would otherwise be watered twice.
      return;
    }
    if (const Ref<GreenhouseSeedObjBehavior> seed =
            object->TryGetBehavior<GreenhouseSeedObjBehavior>()) {
      if (sparkles && !sparkles->IsEmitting()) sparkles->Play();
      seed->Water();
      return;
    }
  }
  StopSparkles();
}

VP_DESCRIBE(ParticlePourController, Component) {
  VP_FIELDS(flowingParticleSystem, waterAudioLoop, can);
  VP_READOUT("flow", self._flowMultiplier);
}

void ParticlePourController::WhenStarted() {
  canObject = can ? can->GetBaseObjSafe() : nullptr;
  // The starting values are kept apart because EveryFrame overwrites the live ones; scaling those
  // instead would shrink the flow further with every frame.
  _initialRateOverTimeMultiplier = flowingParticleSystem->emissionRate.multiplier;
  _initialStartSpeedMultiplier = flowingParticleSystem->startSpeed.multiplier;
  if (waterAudioLoop) _volScale = waterAudioLoop->GetData().volume;
}

void ParticlePourController::EveryFrame() {
  ParticleSystem& stream = *flowingParticleSystem;
  if (can->IsPouring()) {
    if (!loopEmitter && waterAudioLoop) {
      loopEmitter = waterAudioLoop->PlayEvent(stream.GetTransform());
    }
    if (!stream.IsEmitting()) stream.Play();
    _flowMultiplier = Math::Clamp01(Dot(stream.GetTransform()->GetForward(), Vec3::Down()));
    if (_flowMultiplier < WaterCanObjBehavior::kPourThreshold) _flowMultiplier = 0.0f;
    stream.emissionRate.multiplier = _initialRateOverTimeMultiplier * _flowMultiplier;
    if (loopEmitter) loopEmitter->GetBackingData().volume = _volScale * _flowMultiplier;
    stream.startSpeed.multiplier = _initialStartSpeedMultiplier * _flowMultiplier;
    return;
  }
  if (stream.IsEmitting()) stream.Stop();
  if (loopEmitter && loopEmitter->IsPlaying()) {
    loopEmitter->Stop();
    // Cleared so that the next pour starts a new loop; while it is set, no second one starts.
    loopEmitter = nullptr;
  }
}

}  // namespace vp
