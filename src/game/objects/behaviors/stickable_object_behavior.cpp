/*
 * Lets a held object cling to an outside surface and come off again. On release a sphere is cast
 * ahead of the stick origin, one of its hits is picked, and the object is moved onto it, frozen
 * and parented to whatever may carry it. While the object is held, the same probe can find a root
 * and drop the object, so that the release does the sticking. The hits lie in one cache shared by
 * all instances, so the count from CheckForCasts must be used before another probe runs.
 */
#include "game/objects/behaviors/stickable_object_behavior.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_emitter.h"

namespace vp {
namespace {

// Metres. The probe's sphere starts just behind the stick origin.
constexpr float kProbeRadius = 0.3f;
constexpr float kProbeSetback = 0.303f;
constexpr float kProbeLength = 0.6f;
constexpr LayerMask kStickyLayers =
    LayerMask::Of({GameLayers::kExteriorFixed, GameLayers::kExteriorDynamic});

}  // namespace

VP_DESCRIBE(StickableRoot, Component) { VP_FIELDS(_colliders); }

int StickableRoot::GetStuckObjCount() const {
  return std::ranges::count_if(_stuckObjs, [](const auto& stuck) { return stuck != nullptr; });
}

void StickableRoot::AddStuckObj(Ref<StickableObjectBehavior> stickable) {
  // When two hands let go, the object sticks twice, but it must count once.
  if (!std::ranges::count(_stuckObjs, stickable)) _stuckObjs.push_back(stickable);
}

void StickableRoot::RemoveStuckObj(Ref<StickableObjectBehavior> stickable) {
  std::erase(_stuckObjs, stickable);
}

VP_DESCRIBE(StickableObjectBehavior, VPObjectBehavior) {
  VP_FIELDS(_alignWithForward, _stickOrigin, _tryToAutoStick, _onlyAutoStickToEmptyRoot,
            _onStickSfx, _onUnstickSfx, _onRootFoundParticle);
  VP_OPERATIONS(SetLocked, ForceUnStick);
}

void StickableObjectBehavior::WhenEnabled() {
  // While it rides, the parent is the carrier. Saving that would make ForceUnStick put the object
  // back under what it was pulled from.
  if (isRiding) return;  // the pause menu enables whole scenes anew
  _originalParent = GetTransform()->GetParent();
  _originalLocalScale = GetTransform()->GetLocalScale();
}

void StickableObjectBehavior::WhenStarted() {
  if (!_stickOrigin) _stickOrigin = GetTransform();
  baseObj->rb->SetKinematic(true);
  baseObj->isConsumable = false;
}

void StickableObjectBehavior::SetLocked(bool locked) {
  _isLocked = locked;
  baseObj->ungrabbable = locked;
}

void StickableObjectBehavior::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  if (_isLocked) return;
  ForceUnStick();
  // Without this wait, an object just pulled off a root would be dropped straight back onto it.
  _autoStickCooldownTimer = AUTO_STICK_COOLDOWN;
}

void StickableObjectBehavior::OnGrabUpdate() {
  // The physics step and the frame both call this. Only the first call in a frame goes on, so the
  // cooldown loses each frame's time once.
  if (std::exchange(_lastGrabUpdateFrame, Time::FrameCount()) == Time::FrameCount()) return;
  if (!_tryToAutoStick) return;
  if (_autoStickCooldownTimer > 0.0f) {
    _autoStickCooldownTimer -= Time::Delta();
    return;
  }
  const Ref<StickableRoot> root = PickSurface(CheckForCasts()).root;
  if (root && !(_onlyAutoStickToEmptyRoot && root->GetStuckObjCount() > 0)) baseObj->DropMe();
}

void StickableObjectBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  TryToStick(CheckForCasts());
}

int StickableObjectBehavior::CheckForCasts() const {
  const Vec3 forward = _stickOrigin->GetForward();
  const Ray ray(_stickOrigin->GetPosition() - forward * kProbeSetback, forward);
  return Physics::SphereCastAll(ray, kProbeRadius, _sphereCastHitCache, kProbeLength,
                                kStickyLayers);
}

Ref<StickableRoot> StickableObjectBehavior::FindRoot(const Collider& collider) {
  Ref<Transform> at = collider.GetTransform();
  // Depth 0 is the collider's own transform, so up to nine transforms are searched.
  for (int depth = 0; at && depth <= k_maxStickableDepth; ++depth, at = at->GetParent()) {
    if (const Ref<StickableRoot> root = at->FindComponent<StickableRoot>()) return root;
  }
  return nullptr;
}

StickableObjectBehavior::Surface StickableObjectBehavior::PickSurface(int hitCount) const {
  Surface surface;
  for (int i = 0; i < hitCount && !surface.root; ++i) {
    const RayHit& hit = _sphereCastHitCache.at(i);
    // A cast that already overlaps a collider at its start reports a zero point, which is no place
    // to stick to.
    const bool startedInside = hit.point == Vec3::Zero();
    if (startedInside || std::ranges::count(baseObj->colliders, hit.collider)) continue;
    surface = {hit, FindRoot(*hit.collider)};
  }
  return surface;
}

bool StickableObjectBehavior::TryToStick(int hitCount) {
  const auto [hit, root] = PickSurface(hitCount);
  if (!hit) return false;
  // Sticking to the same root again skips this, so no unstick sound plays and the ignored
  // collisions stay as they are.
  if (_stuckToObject != root) LeaveRoot();  // each of two hands sticks it as it lets go

  Transform& self = *GetTransform();
  // Turning comes first, because it can move the stick origin, from which the shift below is
  // measured. Forward ends up pointing into the surface.
  if (_alignWithForward) self.SetForward(-hit.normal);
  self.Translate(hit.point - _stickOrigin->GetPosition());
  baseObj->rb->SetKinematic(true);

  if (root) {
    // Set before the next call, which reads the root's colliders through it.
    _stuckToObject = root;
    IgnoreRootCollisions(true);
    RideOn(hit.collider->GetTransform());
    root->AddStuckObj(this);
    if (_onRootFoundParticle) _onRootFoundParticle->EmitParticles();
  } else if (const Ref<RigidBody> body = hit.GetBody()) {
    // Whatever has a body of its own may move: an interactable object, or a character that walks
    // off, which left a plug let go against her hanging in the air where she had stood.
    RideOn(body->GetTransform());
  }
  if (_onStickSfx) _onStickSfx->PlayOnSelf();
  return true;
}

void StickableObjectBehavior::RideOn(Ref<Transform> carrier) {
  isRiding = true;
  GetTransform()->SetParent(carrier);
}

void StickableObjectBehavior::ForceUnStick() {
  LeaveRoot();
  GetTransform()->SetParent(_originalParent);
  // Comes after the parent is restored, since a local scale is relative to the parent and
  // reparenting can change it.
  GetTransform()->SetLocalScale(_originalLocalScale);
  isRiding = false;
  baseObj->rb->SetKinematic(false);
}

void StickableObjectBehavior::LeaveRoot() {
  if (!_stuckToObject) return;
  if (_onUnstickSfx) _onUnstickSfx->PlayOnSelf();
  // Needs the root still set, so the field is cleared only in the line after.
  IgnoreRootCollisions(false);
  std::exchange(_stuckToObject, nullptr)->RemoveStuckObj(this);
}

void StickableObjectBehavior::IgnoreRootCollisions(bool ignore) {
  for (Ref<Collider> theirs : _stuckToObject->GetColliders()) {
    for (Ref<Collider> ours : baseObj->colliders) {
      // Either list may have empty slots. The pairs must be the same on leaving as on sticking, or
      // some would go on passing through each other.
      if (theirs && ours) Physics::IgnoreCollision(*theirs, *ours, ignore);
    }
  }
}

}  // namespace vp
