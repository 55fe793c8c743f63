#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Collider;
class HingeJoint;
class Renderer;
class RezovudovLeaf;
class RezovudovLeafAnchor;
class RigidBody;
class RootableObjectBehavior;
class SphereCollider;

/// Rezovudov's leaves: outer ones that hits knock off one at a time, inner ones below them, and the
/// mouth leaf. It keeps which leaves sit on him and which have fallen, and sends fallen ones back.
class RezovudovLeafController final : public Component {
 public:
  using LeafEvent = Event<Ref<RezovudovLeaf>>;

  Ref<Transform> detachParent;
  Ref<RezovudovLeaf> mouthLeaf;
  std::vector<Ref<RezovudovLeaf>> outerLeaves;
  std::vector<Ref<RezovudovLeaf>> innerLeaves;
  /// His body's collider, which attached leaves do not collide with.
  Ref<Collider> col;

  std::vector<Ref<RezovudovLeaf>> allBodyLeaves;
  std::vector<Ref<RezovudovLeaf>> freeLeaves;
  std::vector<Ref<RezovudovLeafAnchor>> leafAnchors;
  float originalLeafCount = 0.0f;
  /// Raised for each leaf sent back.
  LeafEvent OnRegrowLeaf;
  bool acceptReattaching = false;
  bool isDead = false;

  void constructLeaves();
  /// Moves the leaf to the attached or the free list.
  void RegisterLeaf(bool attachedToBody, Ref<RezovudovLeaf> leaf, float delay);
  /// Knocks off the attached outer leaf nearest the point; none once all outer leaves are off.
  Ref<RezovudovLeaf> DropClosestLeafToPoint(Vec3 point);
  void DropRandomLeaf();
  void DropAllLeavesAndDie();
  /// Sends every fallen leaf that is not in the vacuum back to where it grew.
  void RegrowAllLeaves();
  void MakeOuterLeavesPluckable();
  void MakeInnerLeavesPluckable();
  void MakeInnerLeavesVacuumable();
  /// The share of outer leaves still on him.
  float GetRemainingLeafPercentage() const;
  void IgnoreCollisionWithObjects(const std::vector<Ref<Collider>>& colliders, bool ignore);
  Routine setCollideWithBodyLeaves(Ref<Collider> collider, bool collide, float delay);
  void SetAcceptReattaching(bool accept) { acceptReattaching = accept; }
  void PlayLeafSfx(bool /*attach*/) {}

 private:
  VP_DESCRIBED(RezovudovLeafController);
};

/// One leaf: it falls off, flies back to its anchor, and can be plucked when made pluckable.
class RezovudovLeaf : public VPObjectBehavior {
 public:
  using OnLeafEventHandler = Event<Ref<RezovudovLeaf>>;

  /// Raised when a held leaf's hinge breaks.
  static inline OnLeafEventHandler OnLeafPlucked;

  static constexpr float manualDropOffForceMag = 200.0f;
  static constexpr float manualDropOffAngle = 30.0f;  // degrees
  static constexpr float reattachTime = 0.3f;         // seconds
  static constexpr float pluckBreakForce = 30.0f;
  static constexpr float k_flightTime = 1.0f;   // seconds back to the anchor
  static constexpr float k_solidAfter = 0.25f;  // seconds after a fall

  Ref<Renderer> renderer;
  Ref<Collider> mCollider;
  Ref<RigidBody> mRigidbody;
  Ref<RootableObjectBehavior> rootBehaviour;
  Ref<RezovudovLeafController> mOwner;
  Ref<Transform> attachedParent;
  Ref<Transform> detachedParent;
  Ref<Transform> anchor;
  Ref<HingeJoint> mAnchorConnection;
  RoutineHandle delayDropThread;

  float leafJointFreedom = 10.0f;
  float leafJointNegativeFreedom = -10.0f;
  float leafJointSpringiness = 100.0f;
  float leafJointDamper = 1.0f;
  float fullyClosedAngle = -5.0f;
  float fullyOpenAngle = 5.0f;

  bool isAttached = false;
  bool isPluckable = false;

  Ref<RezovudovLeafAnchor> Initialize(Ref<RezovudovLeafController> owner);
  void ConnectToAnchor(Ref<RezovudovLeafAnchor> leafAnchor, bool smoothTransform);
  /// Flies back to its anchor.
  void Regrow();
  void DropFromBody();
  void PluckLeaf();
  void DropOnDelay(float delay, std::function<void()> callback = nullptr);
  void MakePluckable();
  void setPluckMode(bool on);
  virtual void setUpJoint(Ref<RezovudovLeafAnchor> leafAnchor, bool useSpring);

  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(RezovudovLeaf);

  void WhenJointBroke(float force) override;

  /// Through its rootable behaviour when it has one.
  void DetachFromRoot();
  Routine Reattach();
  Routine reattachOverTime(Ref<RezovudovLeafAnchor> leafAnchor);
  Routine C_MakeSolid();
  Routine C_DropOnDelay(float delay, std::function<void()> callback);
};

/// The invisible place where a leaf grew, made at start-up, that the leaf flies back to.
class RezovudovLeafAnchor final : public Component {
 public:
  static constexpr float reattachRadius = 0.3f;

  static inline Event<Ref<RezovudovLeaf>> OnLeafReattached;

  Ref<RigidBody> mRigidbody;
  Ref<SphereCollider> mSphereCollider;
  Ref<HingeJoint> mLeafConnection;
  Ref<RezovudovLeafController> owner;
  Vec3 desiredLeafLocalPos;
  Quat desiredLeafLocalRot;

  void Initialize(Ref<RezovudovLeaf> startingLeaf, Ref<RezovudovLeafController> leafOwner);
  void AttachLeaf(Ref<HingeJoint> hinge) { mLeafConnection = hinge; }

 private:
  VP_DESCRIBED(RezovudovLeafAnchor);
};

}  // namespace vp
