#pragma once

#include <array>

#include "engine/math/bounds.h"
#include "engine/scene/layers.h"
#include "game/objects/grabbing/grabber.h"
#include "game/tools/framework/impact_haptics.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class RigidBody;

/// A pincer whose two jaws close with the trigger and pick up what both touch. It has no name, so
/// cycling tools never offers it.
class ClampTool final : public VPTool, public IGrabber {
 public:
  using HapticsProperties = ImpactHaptics;
  static constexpr int MAX_OVERLAPS_PER_CLAMP = 16;

  /// One jaw.
  struct ClampInfo {
    Ref<RigidBody> Rigidbody;
    Ref<vp::Collider> Collider;
    Bounds BoxCheck;  ///< In the jaw's space; what overlaps it counts as touched.
    std::array<Ref<vp::Collider>, MAX_OVERLAPS_PER_CLAMP> OverlapBoxResults;

    VP_DESCRIBED(ClampInfo);
  };

  /// Each jaw's opening, in degrees.
  float GetClench() const { return _clenchVal; }

  void EquipTool() override;
  void UnequipTool() override;
  void Tick(VPInput::Hand hand) override;
  /// Only felt: larvae stay on.
  void HandleSelfCollisionEnter(const Collision& collision) override;

  bool IsPlayerHand() const override { return true; }
  bool HasCustomGrabLogic() const override { return true; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return lastTickedHand; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return {}; }
  void Grab(VPObject& obj, Vec3 grabPoint, bool playSound) override;
  void Drop(bool playSound) override;
  bool HandleHeldCollisionEnter(const Collision& /*collision*/) override { return false; }
  void ExecuteCustomGrabLogic() override;
  using VPTool::HandleTriggeredHapticThing;
  void HandleTriggeredHapticThing(float intensity) override {
    VPTool::HandleTriggeredHapticThing(intensity);
  }

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(ClampTool);

  void WhenStarted() override;
  void EveryPhysicsStep() override;
  void SetJawsActive(bool active);
  /// Valid until the same jaw is asked again.
  std::span<const Ref<Collider>> FindTouched(ClampInfo& jaw) const;
  /// Nothing for the jaws themselves.
  Ref<VPObject> ObjectOf(Ref<Collider> collider) const;
  void CheckForPickup();
  void CheckForDrop();

  HapticsProperties _selfHitHaptics;
  float _massLimit = 50.0f;
  LayerMask _pickupMask;
  float _maxRot = 35.0f;  // degrees
  std::vector<ClampInfo> _clamps;

  float _goalValue = 0.0f;  // 0 open, 1 shut
  float _clampVal = 0.0f;
  float _clenchVal = 0.0f;
  float _clenchAtGrab = 0.0f;
  Ref<VPObject> grabbedObject;
  Ref<Transform> _initialObjectTransform;  // where the held object belongs
};

}  // namespace vp
