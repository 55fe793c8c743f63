// Walking: the move step, the ground ray and the mallet's aim.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"

namespace vp {

namespace {

/// Full input from this many metres out, falling to nothing at the stand-off point.
constexpr float kInputPerMetre = 0.05f;
/// Turning input never falls below this while a move task runs, even straight ahead.
constexpr float kMinTurnInput = 0.35f;
constexpr float kSilentSpeedPercent = 0.025f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void BoardMechBody::UpdateMove(float deltaTime) {
  const Ref<Transform> root = CharacterRoot;
  if (activeMoveTask) {
    const MoveTaskPtr task = activeMoveTask;
    Vec3 goal = task->goal.GetPosition();
    if (task->navigateAsMalletTarget) {
      SetMalletAimForWSPos(goal);
      goal = root->GetPosition() + (goal - GetActualWSAimPos());
    }
    Vec3 local = root->InverseTransformPoint(goal);
    local.y = 0.0f;
    const Vec3 dir = local.Normalized();
    const Vec3 offset = local - dir * task->inFrontOfTargetOffset;

    bool done = false;
    if (!task->followIndefinitely) {
      done = offset.LengthSquared() <= task->reachRadius * task->reachRadius;
      if (done && task->inFrontOfTargetOffset > 0.0f && task->minFaceDegreesToFinish >= 0.0f) {
        const float facing = Angle(Flat(root->GetForward()), Flat(goal - root->GetPosition()));
        done = facing <= task->minFaceDegreesToFinish;
      }
    }
    if (done) {
      task->SetResultState(TaskState::Success);
      activeMoveTask = nullptr;
    } else {
      Vec3 want = offset.Normalized() * std::min(kInputPerMetre * offset.Length(), 1.0f);
      // Closer than the stand-off distance the offset points away from the goal, and its lateral
      // part would pull against the turn towards it: with the goal abeam the two cancel and the
      // boss would stand frozen for good. So inside that distance it only turns and backs off.
      if (Dot(offset, dir) < 0.0f) want.x = 0.0f;
      tailMotionVector =
          Lerp(tailMotionVector, Vec2(want.x, want.z), deltaTime * MovementEaseSpeed);
      const float side = Dot(Vec3::Right(), dir) >= 0.0f ? 1.0f : -1.0f;
      const float size = std::max(kMinTurnInput, 1.0f - Math::Clamp01(Dot(Vec3::Forward(), dir)));
      tailOrientVector = Math::Lerp(tailOrientVector, side * size * task->orientMultipler,
                                    deltaTime * OrientationEaseSpeed);
    }
  } else {
    tailOrientVector = Math::Lerp(tailOrientVector, 0.0f, deltaTime * OrientationEaseSpeed);
    tailMotionVector = Lerp(tailMotionVector, Vec2(), deltaTime * MovementEaseSpeed);
  }

  // A stunned boss stands still; a defeated one keeps its input.
  tailOrientVector = Math::Lerp(tailOrientVector, tailOrientVector * DefeatedAmount, StunnedAmount);
  tailMotionVector = Lerp(tailMotionVector, tailMotionVector * DefeatedAmount, StunnedAmount);

  tail.MovementVector = tailMotionVector;
  tail.MovementVector.x += tailOrientVector;
  tail.Update();

  const float multiplier = activeMoveTask ? activeMoveTask->speedMultiplier : 1.0f;
  root->Translate(root->GetForward() *
                  (multiplier * tail.MovementVector.y * deltaTime * MovementSpeed));
  root->Rotate(
      Quat::AngleAxis(multiplier * tail.MovementVector.x * deltaTime * TurnSpeed, root->GetUp()));

  if (moveLoopEmitter) {
    VPAudio::VPAudioData& sound = moveLoopEmitter->GetBackingData();
    const float percent = CurrentSpeedPercent();
    if (percent > kSilentSpeedPercent) {
      const float s = std::sqrt(0.5f * percent);
      sound.volume = Math::Lerp(0.75f, 1.2f, s);
      sound.pitch = Math::Lerp(0.5f, 1.5f, s);
    } else {
      sound.volume = 0.0f;
    }
  }
}

bool BoardMechBody::GroundRaycast(const Ray& ray, RayHit& hit, float maxDistance) {
  const int count =
      Physics::RaycastAll(ray, hitBuffer, maxDistance, LayerMask(groundMask), Triggers::Ignore);
  hit = RayHit();
  hit.distance = std::numeric_limits<float>::max();
  bool found = false;
  Ref<IBoardMechHitReceiver> receiver;
  for (int i = 0; i < count; ++i) {
    const RayHit& candidate = hitBuffer[i];
    if (candidate.distance > hit.distance) continue;
    if (std::ranges::find(groundColliders, candidate.collider) == groundColliders.end()) continue;
    if (IBoardMechHitReceiver::TryGetFromCollider(candidate.collider, receiver)) continue;
    hit = candidate;
    found = true;
  }
  return found;
}

void BoardMechBody::SetMalletAimForWSPos(Vec3 worldPosition) {
  const Vec3 v = CharacterRoot->InverseTransformPoint(worldPosition).Normalized();
  MalletAim = Math::Clamp01(SignedAngle(v, malletAimUpVec, Vec3::Right()) /
                            SignedAngle(malletAimDownVec, malletAimUpVec, Vec3::Right()));
}

Vec3 BoardMechBody::GetActualWSAimPos() const {
  const Vec3 c =
      collarbone ? CharacterRoot->InverseTransformPoint(collarbone->GetPosition()) : Vec3();
  const Vec3 aimed = c + Quat::AngleAxis(MalletAim * 90.0f, Vec3::Right()) * (malletAimUpPos - c);
  return CharacterRoot->TransformPoint(aimed);
}

}  // namespace vp
