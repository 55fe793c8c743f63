#pragma once

#include <array>

#include "game/objects/grabbing/grabber.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class VPAudioEvent;

/// A hand-held umbrella whose neck shoots out. It blasts larvae near its tip when it strikes
/// something, and an object can hang on that tip. No arm of the mech carries it.
class UmbrellaGrabTool final : public VPTool, public IGrabber {
 public:
  /// Ignored while something hangs on it, or until the last extension is over.
  void Extend();
  /// Notes whether a wall lies within the neck's reach. The answer is always false.
  bool FindTarget();
  bool IsExtending() const { return extending; }
  bool isGrabbing() const { return static_cast<bool>(grabbedObject); }

  bool IsPlayerHand() const override { return false; }
  bool HasCustomGrabLogic() const override { return true; }
  /// The object is the tip's child, and needs no moving.
  void ExecuteCustomGrabLogic() override {}
  Ref<Component> GetMb() const override { return VPTool::GetMb(); }
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return VPInput::Hand::left; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return bumpColliders; }
  void Grab(VPObject& object, Vec3 point, bool playSound) override;
  void Drop(bool playSound) override;
  bool HandleHeldCollisionEnter(const Collision& collision) override {
    return VPTool::HandleHeldCollisionEnter(collision);
  }
  using VPTool::HandleTriggeredHapticThing;
  void HandleTriggeredHapticThing(float intensity) override {
    VPTool::HandleTriggeredHapticThing(intensity);
  }

 private:
  VP_DESCRIBED(UmbrellaGrabTool);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void SetNeckLength(float length);
  void Blast();
  Routine C_Extend();

  float extendDistance = 2.0f;   // the neck's z scale at full stretch
  float raycastDistance = 0.1f;  // beyond the neck
  Ref<Transform> tip;
  Ref<Transform> tipAnchor;  // on the neck
  Ref<Transform> raycastOrigin;
  Ref<Transform> neck;
  Ref<VPAudioEvent> hitSFX;
  std::vector<Ref<Collider>> bumpColliders;

  Ref<VPObject> baseObj;
  bool extending = false;
  bool hitSomething = false;
  Ref<VPObject> grabbedObject;
  Ref<Transform> initialTransform;  // the hung object's former parent
  std::array<Ref<Collider>, 64> overlapSphereResults;
  float lastTimeExplosion = 0.0f;  // pause-friendly seconds
};

}  // namespace vp
