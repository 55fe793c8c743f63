/*
 * Changes scene objects for the story: their active state, physics, scale, pose or animation. The
 * instant moments do their work in one go and end in the same frame, while scaling, gliding and
 * clip playback yield once a frame until a timer or the clip has run out. Scaling and gliding
 * blend from a start value read at the beginning and write the result each frame, so they
 * overwrite what others set on the same property meanwhile.
 */
#include "game/story/moments/leaves/object_moments.h"

#include "engine/animation/clip_player.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/story/moments/transform_provider.h"

namespace vp {

VP_DESCRIBE(SetActiveStateSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_activeState, _provider);
}

Routine SetActiveStateSequenceMoment::C_RunMoment() {
  const Ref<Transform> target = _provider ? _provider->ProvideTransform() : nullptr;
  if (target) target->GetSceneObject()->SetActive(_activeState);
  co_return;
}

VP_DESCRIBE(SetRigidbodyKinematicSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_rigidbody, _isKinematic);
}

Routine SetRigidbodyKinematicSequenceMoment::C_RunMoment() {
  _rigidbody->SetKinematic(_isKinematic);
  co_return;
}

VP_DESCRIBE(ApplyForcesToRigidbodySequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_rigidbody, _force, _torque);
}

Routine ApplyForcesToRigidbodySequenceMoment::C_RunMoment() {
  _rigidbody->AddForce(_force);
  _rigidbody->AddLocalTorque(_torque);
  co_return;
}

VP_DESCRIBE(SetScaleSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_transformProvider, _goalScale, _duration, _curve);
}

Routine SetScaleSequenceMoment::C_RunMoment() {
  const Ref<Transform> target = _transformProvider->ProvideTransform();
  // With a duration of 0 the goal is set here and the loop below is skipped, so its division by
  // `_duration` never sees a zero.
  if (_duration <= 0.0f) target->SetLocalScale(_goalScale);
  const Vec3 start = target->GetLocalScale();
  for (float timer = 0.0f; timer < _duration;) {
    // Advanced before the blend, so the first frame already shows progress and the last one is at
    // 1 or more. A duration of 1 with frames of 0.4 seconds gives 0.4, 0.8 and 1.2.
    timer += Time::Delta();
    target->SetLocalScale(Lerp(start, _goalScale, _curve.Evaluate(timer / _duration)));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(LerpTransformSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_transform, _goal, _lerpPosition, _lerpRotation, _lerpDuration);
}

Routine LerpTransformSequenceMoment::C_RunMoment() {
  // The start is kept for the whole glide. Reading `_transform` anew each frame would blend from a
  // pose that has already moved, and the speed would no longer be even.
  const VPTransform start = *_transform;
  const VPTransform goal = *_goal;
  for (float timer = 0.0f; timer < _lerpDuration;) {
    timer += Time::Delta();
    // At the default 5 seconds, 1.25 elapsed seconds give 0.25, a quarter of the way.
    const float t = timer / _lerpDuration;
    if (_lerpPosition) _transform->SetPosition(Lerp(start.position, goal.position, t));
    if (_lerpRotation) _transform->SetRotation(Lerp(start.rotation, goal.rotation, t));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(TeleportToTargetSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_transformProvider, _targetProvider);
}

Routine TeleportToTargetSequenceMoment::C_RunMoment() {
  const Ref<Transform> moved = _transformProvider->ProvideTransform();
  const Ref<Transform> target = _targetProvider->ProvideTransform();
  if (!moved || !target) co_return;
  SceneObject& object = *moved->GetSceneObject();
  // Remembers the object's own flag, so that one which was inactive before the move is not
  // switched on by it.
  const bool wasActive = object.IsActiveSelf();
  object.SetActive(false);
  moved->SetPose(target->GetPosition(), target->GetRotation());
  object.SetActive(wasActive);
}

VP_DESCRIBE(PlayAnimationSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_animation); }

Routine PlayAnimationSequenceMoment::C_RunMoment() {
  _animation->Play();
  while (_animation->IsPlaying()) co_yield Wait::NextFrame();
}

// The clip plays by itself and the routine merely watches it, so ending the moment early has to
// stop the clip too.
void PlayAnimationSequenceMoment::StopMoment() {
  _animation->Stop();
  BaseSequenceMoment::StopMoment();
}

}  // namespace vp
