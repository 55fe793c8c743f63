#pragma once

#include <array>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Battery;
class BatteryTerminal;
class FixedJoint;
class JumperCable;
class VPAudioEvent;

/// A clip whose jaws the trigger opens. Closed or let go at a terminal, it bites and stays there.
class AlligatorClip final : public VPObjectBehavior {
 public:
  /// The saved place of a clip that is not on a plugged battery.
  static constexpr Vec3 kUnattached{-1.0f, -1.0f, -1.0f};

  Ref<Transform> ropeAnchor;  ///< The rope leaves along its forward.
  /// Set by the cable; a worminal's clips have none.
  Ref<JumperCable> jumper;
  bool isClipA = false;
  Event<AlligatorClip&, BatteryTerminal&> onAttach, onDetach;

  void Initialize();
  /// Refused while attached, and just after a detach. With `isSetup` it takes the terminal's own
  /// pose for clips, and the grid is not told.
  void Attach(BatteryTerminal& t, Vec3 attachPoint, bool isSetup);
  void Detach();
  /// Comes loose without telling the terminal or its battery.
  void Reset();
  /// Writes its place into the grid's live layout.
  void UpdateTerminalSave() const;

  Ref<BatteryTerminal> GetAttachedTerminal() const { return attachedTerminal; }
  /// On the hot terminal of a powered battery.
  bool IsPowered() const;
  Ref<AlligatorClip> TryGetOtherClip() const;
  Ref<Battery> TryGetOtherBattery() const;
  bool IsInLastBumpedTerminalRange(Vec3& attachPoint) const;
  bool WasRecentlyAttached() const;

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(AlligatorClip);

  static constexpr float kLongAgo = -999.0f;

  void WhenWoken() override { Initialize(); }
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;

  bool Accepts(Ref<BatteryTerminal> terminal) const;
  void Bump(Ref<BatteryTerminal> terminal);
  void FollowTrigger(float trigger);
  void AttachAhead(const Transform& hand);
  void ComeLoose();

  Ref<Transform> top, bottom;
  float magnetizeDistance = 0.2f;
  float clampOffset = 0.1f;  // from the bar, when attached
  float maxJawAngle = 30.0f;
  float minGripStrength = 0.5f;  // the trigger opens it above this
  Ref<VPAudioEvent> clampSFX, sparkSFX;
  std::vector<Ref<BatteryTerminal>> validTerminals;  // all, when empty

  Ref<FixedJoint> fj;
  Ref<BatteryTerminal> attachedTerminal, lastBumpedTerminal;
  Ref<Transform> originalParent;
  bool isInitialized = false;
  float jawRotA = 0.0f, jawRotB = 0.0f;
  float lastSparkTimestamp = 0.0f;
  float lastGrabTime = 0.0f;
  float lastDetachTime = kLongAgo;
  std::array<Ref<Collider>, 32> castResults;
};

}  // namespace vp
