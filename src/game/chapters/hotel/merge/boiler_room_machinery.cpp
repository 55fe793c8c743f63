/*
 * Drives the boiler room's furnace, conveyor belt, object spawner and steam. Furnace and belt
 * learn of objects through trigger areas bound in Initialize; the furnace destroys what can burn
 * and flares one of its fires, while the belt keeps a list of what lies on it and pushes that list
 * each frame. The spawner puts pooled copies of its originals at its own position at random
 * intervals. The steam needs no Initialize: it picks a state when enabled and then alternates on a
 * timer.
 */
#include "game/chapters/hotel/merge/boiler_room_machinery.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_emitter.h"

namespace vp {

VP_DESCRIBE(FurnaceController, Component) {
  VP_FIELDS(_burnAreaBounds, _flareUpCurve, _flareUpDuration, _fireParticles, _smokeEvent,
            _catchFireSfx, OnObjBurned);
  VP_OPERATIONS(Initialize, CleanUp, FlareUp);
}

VP_DESCRIBE(ConveyorBeltController, Component) {
  VP_FIELDS(_moveAreaBounds, _localMoveDirection, _movementSpeed);
  VP_OPERATIONS(Initialize, CleanUp);
}

VP_DESCRIBE(ConveyorSpawner, Component) {
  VP_FIELDS(_spawnRange, _spawnObjects);
  VP_OPERATIONS(Initialize, StopSpawning, CleanUp);
  VP_READOUT("isSpawning", self.IsSpawning());
}

VP_DESCRIBE(BoilerRoomSteam, Component) {
  VP_FIELDS(_particleSystem, _activeRange, _inactiveRange, _onShowEvent, _startActiveChange);
  VP_OPERATIONS(ToggleState);
}

namespace {

/// A uniform pick of `count` that never repeats `previous`: a draw of it takes the one before.
int PickAvoiding(int count, int previous) {
  // With `count` 4 and `previous` 2, a draw of 2 becomes 1; with `previous` 0, a draw of 0 wraps
  // to 3. A single entry does repeat, as 0 wraps to 0. Callers make sure that `count` is above
  // zero.
  int pick = Random::Range(0, count);
  if (pick == previous) pick = pick == 0 ? count - 1 : pick - 1;
  return pick;
}

// Areas report colliders, so the object is looked up through the collider's rigid body. Scenery
// without a body gives null, which the callers ignore.
Ref<VPObject> ObjectOf(const Collider& collider) {
  const Ref<RigidBody> body = collider.GetBody();
  return body ? body->FindComponent<VPObject>() : nullptr;
}

}  // namespace

// --- The furnace ---

void FurnaceController::Initialize() {
  if (_burnAreaBounds) {
    OnTriggerEnterExitHelper::Get(*this, &FurnaceController::OnBurnAreaEnter, nullptr,
                                  *_burnAreaBounds);
  }
  _particleObjs.clear();
  for (const Ref<ParticleSystem>& fire : _fireParticles) {
    if (!fire) continue;
    // Null fires get no record, so fire numbers count records and not slots of `_fireParticles`:
    // in a list of A, null, B, fire 1 is B. The scale kept here is the base that each flare
    // multiplies.
    _particleObjs.push_back({fire->GetTransform(), fire->GetTransform()->GetLocalScale(), false});
    fire->Play();
  }
}

void FurnaceController::CleanUp() {
  for (const ParticleObj& fire : _particleObjs) {
    if (fire.Root) fire.Root->GetSceneObject()->SetActive(false);
  }
  // With the records gone, FlareUp finds nothing to pick and a running flare ends at its next
  // step.
  _particleObjs.clear();
}

bool FurnaceController::IsFlaring(int fire) const {
  return fire >= 0 && fire < static_cast<int>(_particleObjs.size()) &&
         _particleObjs[static_cast<size_t>(fire)].IsInRoutine;
}

void FurnaceController::OnBurnAreaEnter(Collider& other) {
  const Ref<VPObject> object = ObjectOf(other);
  // An object already on its way out is passed over, so another of its colliders entering doesn't
  // burn it again.
  if (!object || !object->isGlitchable || object->IsMarkedForDestroy()) return;
  // A held object is let go first, then barred from being grabbed again while it is destroyed.
  object->DropMe();
  object->ungrabbable = true;
  object->GlitchDestroy();
  OnObjBurned.Raise();
  if (_smokeEvent) {
    // One emitter serves every burn, so it is moved to the object before it emits; the sound plays
    // from the same place.
    const Ref<Transform> smoke = _smokeEvent->GetTransform();
    smoke->SetPosition(object->GetTransform()->GetPosition());
    smoke->SetRotation(object->GetTransform()->GetRotation());
    _smokeEvent->EmitParticles();
    if (_catchFireSfx) _catchFireSfx->PlayEvent(smoke);
  }
  FlareUp();
}

void FurnaceController::FlareUp() {
  if (_particleObjs.empty()) return;
  const int pick = PickAvoiding(static_cast<int>(_particleObjs.size()), _lastParticleObj);
  // Remembered even if that fire turns out to be busy. Such a burn gives no new flare, and the
  // next pick avoids the same fire.
  _lastParticleObj = pick;
  ParticleObj& fire = _particleObjs[static_cast<size_t>(pick)];
  if (fire.IsInRoutine) return;
  // Set before the routine is added, so that a second call can't start another flare on this fire.
  fire.IsInRoutine = true;
  GlobalCoroutineContainer::AddThread(C_FlareUp(static_cast<size_t>(pick)), this);
}

Routine FurnaceController::C_FlareUp(size_t fire) {
  // Time is added before the curve is read, so the last step can pass the end: with a duration of
  // 1.0 and frames of 0.4, the curve is read at 0.4, 0.8 and 1.2. Its value there is the scale the
  // fire keeps.
  for (float timer = 0.0f; timer <= _flareUpDuration;) {
    timer += Time::Delta();
    // A clean-up drops the records while a flare runs.
    if (fire >= _particleObjs.size()) co_return;
    // Fetched anew on each pass and not kept across the yield, because a clean-up may empty the
    // vector in between.
    const ParticleObj& record = _particleObjs[fire];
    if (record.Root) {
      record.Root->SetLocalScale(record.StartingScale *
                                 _flareUpCurve.Evaluate(timer / _flareUpDuration));
    }
    co_yield Wait::NextFrame();
  }
  if (fire < _particleObjs.size()) _particleObjs[fire].IsInRoutine = false;
}

// --- The belt ---

void ConveyorBeltController::Initialize() {
  if (_moveAreaBounds) {
    OnTriggerEnterExitHelper::Get(*this, &ConveyorBeltController::OnMoveAreaEnter,
                                  &ConveyorBeltController::OnMoveAreaExit, *_moveAreaBounds);
  }
}

void ConveyorBeltController::OnMoveAreaEnter(Collider& other) {
  const Ref<VPObject> object = ObjectOf(other);
  // An object with several colliders can enter more than once; listing it twice would push it
  // twice a frame while it is held.
  if (object && std::ranges::find(_affectedObjs, object) == _affectedObjs.end()) {
    _affectedObjs.push_back(object);
  }
}

void ConveyorBeltController::OnMoveAreaExit(Collider& other) {
  if (const Ref<VPObject> object = ObjectOf(other)) std::erase(_affectedObjs, object);
}

void ConveyorBeltController::EveryFrame() {
  // What the furnace burns is destroyed without leaving the belt's area: drop it here.
  std::erase_if(_affectedObjs, [](const Ref<VPObject>& object) {
    return !object || object->IsMarkedForDestroy() || !object->rb;
  });
  // The direction is local to the belt, so turning the belt turns the push with it.
  const Vec3 velocity = GetTransform()->TransformVector(_localMoveDirection) * _movementSpeed;
  for (const Ref<VPObject>& object : _affectedObjs) {
    // A held object only gets a force, which adds to its present motion. A loose one has its whole
    // velocity replaced each frame, whatever speed it arrived with.
    if (object->isGrabbed) {
      object->rb->AddForce(velocity);
    } else {
      object->rb->SetVelocity(velocity);
    }
  }
}

// --- The spawner ---

void ConveyorSpawner::Initialize() {
  _objPool.emplace(GetTransform());
  _shouldSpawn = true;
  for (const Ref<VPObject>& original : _spawnObjects) {
    // The originals serve only as patterns for the copies, so they are hidden.
    if (original) original->GetSceneObject()->SetActive(false);
  }
}

void ConveyorSpawner::EveryFrame() {
  if (!_shouldSpawn || !_objPool || _spawnObjects.empty()) return;
  // The frame that uses up the timer still returns, and the spawn comes on the next: 0.01 less a
  // frame of 0.02 gives -0.01, which passes the check one frame later.
  if (_timer > 0.0f) {
    _timer -= Time::Delta();
    return;
  }
  // Restarted before a copy is requested, so a pool that returns none costs one interval rather
  // than a retry every frame.
  _timer = Random::Range(_spawnRange.x, _spawnRange.y);
  const int pick = PickAvoiding(static_cast<int>(_spawnObjects.size()), _previousResult);
  _previousResult = pick;
  const Ref<VPObject> copy = _objPool->GetInstance(_spawnObjects[static_cast<size_t>(pick)]);
  if (!copy) return;
  // The originals were switched off in Initialize, so the copy is switched on explicitly.
  copy->GetSceneObject()->SetActive(true);
  copy->GetTransform()->SetPosition(GetTransform()->GetPosition());
  copy->GetTransform()->SetRotation(GetTransform()->GetRotation());
}

// --- The steam ---

void BoilerRoomSteam::WhenEnabled() {
  // Holds the opposite of the wanted state, because ToggleState flips it at once. With
  // `_startActiveChange` at 0.3, a draw of 0.2 gives false here and the steam starts on; a draw of
  // 0.8 starts it off.
  _isActive = Random::Value() > _startActiveChange;
  ToggleState();
}

void BoilerRoomSteam::ToggleState() {
  const bool wasOn = _isActive;
  // Flipped even without a particle system, so the timer keeps alternating between its two ranges.
  _isActive = !_isActive;
  if (!_particleSystem) return;
  if (wasOn) {
    _particleSystem->Stop();
  } else {
    _particleSystem->Play();
    if (_onShowEvent) _onShowEvent->PlayOnSelf();
  }
}

void BoilerRoomSteam::EveryFrame() {
  _timer -= Time::Delta();
  if (_timer > 0.0f) return;
  // Toggled before the range is chosen, so the new wait belongs to the state just entered: steam
  // that has just come on lasts for a time from `_activeRange`.
  ToggleState();
  const Vec2 range = _isActive ? _activeRange : _inactiveRange;
  _timer = Random::Range(range.x, range.y);
}

}  // namespace vp
