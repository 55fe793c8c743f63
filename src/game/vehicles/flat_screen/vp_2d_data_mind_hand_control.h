#pragma once

#include <optional>

#include "engine/physics/collider.h"
#include "game/objects/grabbing/grabber.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_interactor.h"

namespace vp {

class BatteryPort;
class FireExtinguisher;
class GrabHandle;
class MindMechArmLever;
class VPGrabHandPoser;

/// A pointer hand. It flies to what was clicked, and presses it, carries it back or holds on to it.
class VP2DDataMindHandControl final : public Component, public IGrabber {
 public:
  enum class HandState { Idle, Reaching, Action, Holding, Returning };
  using HandInputs = VP2DDataMindInteractor::HandInputs;

  HandState GetState() const { return _state; }
  bool IsAvailable() const { return _state == HandState::Idle; }
  /// Starts the reach. A hand that has an interactable already logs an error instead.
  void SetActiveInteractable(IVP2DInteractable& interactable, const RayHit& hit);
  /// Drops what it carries. False when the hand is busy in any other way.
  bool CanForceClearHand();
  /// Puts down what the hand carries, where it stands, as a click would: the body that leaves for
  /// the mech carries nothing off with it.
  void PutDown();
  /// Once a frame.
  void UpdateHand(HandInputs& inputs);
  bool IsSwinging() const { return swingTime >= 0.0f; }
  /// Whether the thing that the dot's line meets, one that can be struck, lies beyond what a swing
  /// along that line reaches.
  static bool IsBeyondSwingReach(const Ray& aim);
  /// Whether what the dot's line meets lies beyond the reach of the spray of `extinguisher`,
  /// carried, from its nozzle.
  static bool IsBeyondSprayReach(const Ray& aim, const FireExtinguisher& extinguisher);
  /// The free port of the battery grid that the dot lies on within `reach` of the eye, into which a
  /// click puts a carried battery; empty where there is none.
  static Ref<BatteryPort> FindFreePortAtTheDot(const Ray& aim, float reach);
  /// How far from the eye, in metres, a free port at the dot still holds back a click with a
  /// battery: from beyond the hands' reach it asks the body to come closer, and the battery stays
  /// in the hands rather than falling where it would.
  static constexpr float kPortSight = 4.0f;

  bool IsPlayerHand() const override { return true; }
  bool HasCustomGrabLogic() const override { return false; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return _grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override { return _heldObjectAnchor; }
  VPInput::Hand GetHandSide() const override { return _hand; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return {}; }
  /// A carried object has its colliders switched off.
  void Grab(VPObject& object, Vec3 point, bool playSound) override;
  void Drop(bool playSound) override;
  void HandleTriggeredHapticThing(float intensity) override;
  bool HandleHeldCollisionEnter(const Collision& /*collision*/) override { return false; }
  void ExecuteCustomGrabLogic() override;

 private:
  VP_DESCRIBED(VP2DDataMindHandControl);

  void EveryPhysicsStep() override;

  void Reach();
  void Act();
  void Hold(HandInputs& inputs);
  /// An arm ring stays where it was taken, and turns with the view, so that its arm points the way
  /// the dot looks.
  void HoldLever(const HandInputs& inputs);
  /// The line, in the interior's coordinates, along which the ring on `side` turns its arm: toward
  /// what the dot is on outside the window, from where that arm is.
  Vec3 AimTheArm(VPInput::Hand side, const Ray& aim) const;
  /// A carried extinguisher turns in the hand so that its nozzle sprays at what the dot is on.
  void AimSpray(const Ray& aim);
  // A desk's stand-ins for an arm's swing and throw, from the resting spot toward the dot.
  void StartSwing(const Ray& aim);
  void Swing();
  /// How far along its shaft a tool held by its grip reaches past the hand.
  float FindToolReach() const;
  /// The hand's turn that holds what it carries, from the grab anchor, along `line`.
  Quat TurnedToHoldAlong(Vec3 line) const;
  /// The resting spot, or for a tool held by its grip, the spot with the tool over the shoulder.
  VPTransform GetRestingPose() const;
  void Throw(const Ray& aim);
  /// True when it was there already.
  bool MoveToRest();
  void LetGo();
  /// The resting spot beside the body may lie inside a wall, a shelf or someone standing by: what
  /// is put down there comes out toward the eye, into the open, where it can be seen and taken
  /// again.
  void BringOutOfWalls(VPObject& object) const;
  void RefreshHeldObjectAnchor();
  /// The nearest of its grab handles that this hand may take, however far from the hand.
  Ref<GrabHandle> FindGrip(VPObject& object) const;
  /// Holds it by the handle, turned as the handle says, in place of where the click took it.
  void HoldBy(const VPObject& object, const GrabHandle& handle);

  VPInput::Hand _hand = VPInput::Hand::left;
  Ref<VPGrabHandPoser> _grabHandPoser;  // may be absent
  Ref<Transform> _grabAnchor;
  Ref<Transform> _handRoot;
  Ref<Transform> _handRestingSpot;
  float _handMoveSpeed = 15.0f;  // 1/s

  HandState _state = HandState::Idle;
  Ref<IVP2DInteractable> _activeInteractable;
  Ref<VPObject> _grabbedObject;
  Ref<MindMechArmLever> _heldLever;  // when what it holds is an arm ring
  Vec3 _leverGrip;                   // where it took the ring
  VPTransform _hitTarget;            // where it takes hold, local to the interactable
  VPTransform _heldObjectAnchor;
  RayHit _cachedHit;
  Ref<Transform> ownParent;   // of the hand root, while that hangs from a fixed handle
  float swingTime = -1.0f;    // seconds into a swing; negative when there is none
  bool isSwingAsked = false;  // a swing clicked while the hand swung or came back from one
  Vec3 swingGoal;
  Quat swingStart;          // the hand's turn as the swing began
  Quat swingTurn;           // and as it ends
  bool heldByGrip = false;  // by one of its grab handles, not where it was clicked
  std::optional<Vec3> eye;  // where the view looks from, as of the last frame
};
VP_ENUM(VP2DDataMindHandControl::HandState, Idle, Reaching, Action, Holding, Returning);

}  // namespace vp
