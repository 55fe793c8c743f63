#pragma once

#include <array>

#include "engine/physics/collision.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class StickableObjectBehavior;
class VPAudioEvent;
class VPParticleEmitter;

/// Something that stickable objects are meant to be put on. It keeps count of them.
class StickableRoot final : public Component {
 public:
  const std::vector<Ref<Collider>>& GetColliders() const { return _colliders; }
  int GetStuckObjCount() const;
  void AddStuckObj(Ref<StickableObjectBehavior> stickable);
  void RemoveStuckObj(Ref<StickableObjectBehavior> stickable);

 private:
  VP_DESCRIBED(StickableRoot);

  std::vector<Ref<Collider>> _colliders;  // these pass through what is stuck here
  std::vector<Ref<StickableObjectBehavior>> _stuckObjs;
};

/// An object that stays on the outside surface in front of which it is let go. It rests frozen
/// until it is first grabbed. The behaviour stands on the object's root.
class StickableObjectBehavior final : public VPObjectBehavior {
 public:
  void SetLocked(bool locked);
  bool IsStuckToObject(Ref<StickableRoot> root) const { return _stuckToObject == root; }
  /// Lets it fall, locked or not.
  void ForceUnStick();
  /// Probes ahead of the stick origin, and answers the number of hits for `TryToStick`.
  int CheckForCasts() const;
  /// Prefers a root to any plain surface.
  bool TryToStick(int hitCount);

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override { OnGrabUpdate(); }
  void OnGrabUpdate() override;

 private:
  VP_DESCRIBED(StickableObjectBehavior);

  static constexpr int k_maxStickableDepth = 8;
  static constexpr float AUTO_STICK_COOLDOWN = 3.0f;  // seconds from a grab

  /// The first hit with a root, or else the last usable one. A miss when none is usable.
  struct Surface {
    RayHit hit;
    Ref<StickableRoot> root;
  };

  void WhenEnabled() override;
  void WhenStarted() override;
  static Ref<StickableRoot> FindRoot(const Collider& collider);
  Surface PickSurface(int hitCount) const;
  void RideOn(Ref<Transform> carrier);
  void LeaveRoot();
  void IgnoreRootCollisions(bool ignore);

  static inline std::array<RayHit, 3> _sphereCastHitCache;

  bool _alignWithForward = true;
  Ref<Transform> _stickOrigin;  // lands on the surface; its own transform when empty
  bool _tryToAutoStick = true;  // it leaves the hand by itself when a root is within reach
  bool _onlyAutoStickToEmptyRoot = true;
  Ref<VPAudioEvent> _onStickSfx;
  Ref<VPAudioEvent> _onUnstickSfx;
  Ref<VPParticleEmitter> _onRootFoundParticle;

  Ref<StickableRoot> _stuckToObject;
  Ref<Transform> _originalParent;
  Vec3 _originalLocalScale = Vec3::One();
  bool isRiding = false;  // parented to what it sticks to
  bool _isLocked = false;
  int _lastGrabUpdateFrame = -1;
  float _autoStickCooldownTimer = AUTO_STICK_COOLDOWN;
};

}  // namespace vp
