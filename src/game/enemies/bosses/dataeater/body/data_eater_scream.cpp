// The scream and the eating of objects, which run beside the body's task.

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/objects/object/vp_object.h"
#include "game/render/pulses/pulse_fx_manager.h"
#include "game/rooms/vp_spaces.h"

namespace vp {
namespace {

constexpr float kPulseInterval = 0.75f;  // seconds between world pulses while a scream holds
constexpr float kEatOpenness = 0.25f;

/// The world box round the object's colliders; a point at its position without any.
Bounds ColliderBoundsOf(const VPObject& object) {
  Bounds bounds{object.GetTransform()->GetPosition(), Vec3::Zero()};
  bool first = true;
  for (const Ref<Collider>& collider : object.colliders) {
    if (!collider) continue;
    if (first) {
      // The first collider's box replaces the starting point instead of growing it, so the
      // object's position doesn't stretch the result when it lies outside the colliders.
      bounds = collider->GetBounds();
      first = false;
    } else {
      bounds.Encapsulate(collider->GetBounds());
    }
  }
  return bounds;
}

// Gives 0 without a clip, and C_Scream then skips its hold.
float ClipLength(const VPAudioEvent& sound) {
  const std::shared_ptr<VPAudioClip> clip = sound.GetData().GetAudioClip();
  return clip && clip->clip ? clip->clip->GetLength() : 0.0f;
}

}  // namespace

RoutineHandle DataEater::Scream(bool closeAtEnd, bool usePulse) {
  return Scream(closeAtEnd, usePulse, sfx_Scream);
}

RoutineHandle DataEater::Scream(bool closeAtEnd, bool usePulse, Ref<VPAudioEvent> screamSfxEvent) {
  // C_Scream takes the sound before usePulse, the other way round from this method.
  return GlobalCoroutineContainer::AddThread(C_Scream(closeAtEnd, screamSfxEvent, usePulse), this);
}

Routine DataEater::C_Scream(bool closeAtEnd, Ref<VPAudioEvent> screamSfxEvent, bool usePulse) {
  Log::Info("Starting DataEater Scream Coroutine");
  if (screamEmitter && screamEmitter->IsPlayingOrPaused()) screamEmitter->Stop();
  const float screamSfxDuration = ClipLength(*screamSfxEvent) - k_openMouthDuration;
  screamEmitter = screamSfxEvent->PlayEvent(centerMouthLocator);

  // The tween callbacks take copies of these two because a tween can go on after this routine has
  // returned.
  const Ref<DataEaterMouth> mouth = mouthController;
  const int handle = screamMouthOpennessHandle;
  co_yield ZoExtensions::zoTween(
      this,
      [mouth, handle](float t) {
        mouth->SetOpennessByHandle(handle, t * t);
        mouth->SetJawShakeScalar(t);
      },
      k_openMouthDuration);
  GlobalCoroutineContainer::AddThread(mouth->C_OpenClaw(), mouth);

  // The hold leaves the length of both mouth tweens and a closing margin to the clip.
  float pulse = kPulseInterval;
  // With a 5 second clip and a k_openMouthDuration of 0.5, screamSfxDuration is 4.5 and the hold
  // ends at 3.5. Opening, hold and closing then take 4.5 seconds, half a second less than the
  // clip. A clip too short for this skips the hold.
  for (float hold = 0; hold < screamSfxDuration - 2 * k_openMouthDuration;) {
    hold += Time::Delta();
    pulse += Time::Delta();
    // The counter starts full, so the first pulse comes on the first held frame. Subtracting the
    // interval instead of clearing the counter keeps the excess: 0.77 leaves 0.02, so pulses stay
    // 0.75 seconds apart on average.
    if (pulse >= kPulseInterval) {
      if (usePulse && enablePulseDuringRoars && PulseFXManager::instance) {
        PulseFXManager::instance->BeginPulse(centerMouthLocator->GetPosition(), head->GetForward(),
                                             true, 1.0f, VPSpaces::World);
      }
      pulse -= kPulseInterval;
    }
    co_yield Wait::NextFrame();
  }

  // The request stays at 1, so the mouth remains open until CloseUnfinishedScream or another call
  // lowers it. Only the shake fades, and the routine ends without waiting for that.
  if (!closeAtEnd) {
    ZoExtensions::zoTween(
        this, [mouth](float t) { mouth->SetJawShakeScalar(1 - t); }, k_openMouthDuration);
    Log::Info("Finished DataEater Scream Coroutine");
    co_return;
  }
  GlobalCoroutineContainer::AddThread(mouth->C_CloseClaw(), mouth);
  co_yield ZoExtensions::zoTween(
      this,
      [mouth, handle](float t) {
        mouth->SetOpennessByHandle(handle, std::sqrt(1 - t));
        mouth->SetJawShakeScalar(1 - t);
      },
      k_openMouthDuration);
  // This has to follow the tween, since SetJawShakeScalar would switch the shakers on again.
  mouth->DisableJawShaking(true);
  Log::Info("Finished DataEater Scream Coroutine");
}

RoutineHandle DataEater::CloseUnfinishedScream(bool shouldStopSfx, bool doInstantly) {
  if (shouldStopSfx && screamEmitter && screamEmitter->IsPlayingOrPaused()) {
    screamEmitter->Stop();
    screamEmitter = nullptr;
  }
  const Ref<DataEaterMouth> mouth = mouthController;
  const int handle = screamMouthOpennessHandle;
  // Only the request drops at once; the jaws still close at the rate set in
  // DataEaterMouth::EveryFrame.
  if (doInstantly) {
    mouth->SetOpennessByHandle(handle, 0);
    return GlobalCoroutineContainer::EmptyCoroutine();
  }
  const float start = mouth->GetOpennessByHandle(handle);
  return ZoExtensions::zoTween(
      this,
      [mouth, handle, start](float t) {
        mouth->SetOpennessByHandle(handle, std::sqrt(std::max(start - t, 0.0f)));
      },
      k_openMouthDuration);
}

RoutineHandle DataEater::EatVpObject(Ref<VPObject> obj, bool visualsOnly) {
  if (!visualsOnly) {
    // The object enters the set before its routine is started, so a second real eat of it is
    // refused with an empty routine. Visual eats bypass the set.
    if (objectsInGullet.contains(obj)) return GlobalCoroutineContainer::EmptyCoroutine();
    objectsInGullet.insert(obj);
  }
  return GlobalCoroutineContainer::AddThread(C_EatVpObject(obj, visualsOnly), this);
}

Routine DataEater::C_EatVpObject(Ref<VPObject> eatObj, bool visualsOnly) {
  mouthController->SetOpennessByHandle(eatMouthOpennessHandle, kEatOpenness);
  eatObj->DropMe();
  eatObj->AddVacuumRequester(this);
  const Vec3 mouthCentre = centerMouthLocator->GetPosition();
  // The starting speed grows with the distance: 4 units away with a factor of 2 gives 8 units per
  // second.
  eatObj->rb->SetVelocity((mouthCentre - eatObj->GetTransform()->GetPosition()) *
                          eatObjectRbVelocity);

  const float startLife = eatObj->GetCurrentLife();
  const Bounds bounds = ColliderBoundsOf(*eatObj);
  // At a distance of 3 with an extents length of 3, the full range is 9. The square root below
  // makes it grow fast at first: at lerp 0.25 it is already 4.5.
  const float range = Distance(mouthCentre, bounds.center) + 2 * bounds.extents.Length();
  // lerp is tested after the pass that used it, so the last pass runs with exactly 1 and brings
  // the life to 0.
  for (float lerp = 0, time = 0; lerp < 1;) {
    lerp = Math::Clamp01(time / eatObjectDuration);
    time += Time::Delta();
    const Vec3 centre = centerMouthLocator->GetPosition();
    const float reach = std::sqrt(lerp);
    eatObj->UpdateVacValues(centre, eatShaderVacPower * reach, range * reach, 1);
    eatObj->rb->AddForce((centre - eatObj->GetTransform()->GetPosition()).Normalized() *
                         eatPullForce);
    if (!eatObj->IsMarkedForDestroy() && !visualsOnly) {
      eatObj->SetCurrentLife(Math::Lerp(startLife, 0.0f, lerp));
    }
    co_yield Wait::NextFrame();
  }

  if (visualsOnly) {
    eatObj->GetSceneObject()->SetActive(false);
  } else {
    objectsInGullet.erase(eatObj);
    // The eating request holds until the last object is swallowed. The event comes after the set
    // is updated, so its handlers find the object already gone from the gullet.
    if (objectsInGullet.empty()) mouthController->SetOpennessByHandle(eatMouthOpennessHandle, 0);
    onSwallowVpObject.Raise(*eatObj);
  }
  eatObj->RemoveVacuumRequester(this);
}

}  // namespace vp
