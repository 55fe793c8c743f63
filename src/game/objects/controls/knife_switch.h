#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class VPAudioEvent;

/// A blade that swings about its parent's forward axis. It follows the hand a little, and snaps to
/// the other side once the hand has swung far enough.
class KnifeSwitchObjBehavior final : public VPObjectBehavior {
 public:
  enum class KnifeState { Up = 0, Snapping = 1, Down = 2 };

  /// Degrees that the hand must swing about the pivot.
  static constexpr float pullThresh = 25.0f;

  /// Raised early in the snap of a throw.
  Event<> SwitchUp;
  Event<> SwitchDown;

  KnifeState GetState() const { return state; }
  /// At once, and without an event.
  void HardSetUp() { HardSet(false); }
  void HardSetDown() { HardSet(true); }
  /// Throws it as a hand would. The state changes only when the snap ends.
  void ForceToPosition(bool isDown);
  /// Despite its name, throws a switch that rests up to that side once more.
  void UpIfDown();
  /// Takes it out of any hand.
  void Reset();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  /// Throws it to the other side, unless it is on its way to one.
  bool WorkFromDesk() override;

 private:
  VP_DESCRIBED(KnifeSwitchObjBehavior);

  void HardSet(bool isDown);
  /// `lean` is the share of the way from that side to the middle.
  void PoseBlade(bool isDown, float lean);
  /// Degrees about the pivot: negative on the up side.
  float GetAngle(Vec3 fromPivot) const;
  void FollowHand(float swing);
  void StartSnap(bool isDown, bool isThrow, float seconds);
  Routine SnapRoutine(bool position, bool newState, float totalSnapTime);
  void AnnounceThrow();
  void PlaySparks();
  void Pulse(float strength);

  KnifeState state = KnifeState::Up;
  Ref<Transform> knifeSwitch;   // the blade; its own transform when empty
  float rotationRange = 90.0f;  // degrees to either side of 90, about the blade's local z
  float movementRange = 0.0f;   // the blade's local y to either side of 0
  Ref<VPAudioEvent> switchSFX;

  Vec3 startGrabPos;  // where the pivot would be if the hand were on the held point
  Ref<Transform> parentT;
  bool down = false;                   // the side that it rests on or snaps to
  std::optional<float> startingAngle;  // measured in the first step of a pull
  RoutineHandle snapRoutine;
};
VP_ENUM(KnifeSwitchObjBehavior::KnifeState, Up, Snapping, Down);

/// Knife switches that always stand alike: throwing one puts all on that side.
class KnifeSwitchNetwork final : public Component {
 public:
  using KnifeSwitchHandler = Event<>;

  KnifeSwitchHandler OnAnyKnifeSwitchDown;
  KnifeSwitchHandler OnAnyKnifeSwitchUp;

  /// Neither raises an event.
  void HardSetAllSwitchesUp();
  void HardSetAllSwitchesDown();
  const std::vector<Ref<KnifeSwitchObjBehavior>>& GetSwitches() const { return knifeSwitches; }

 private:
  VP_DESCRIBED(KnifeSwitchNetwork);

  void WhenWoken() override;
  void OnSwitchDown();
  void OnSwitchUp();

  std::vector<Ref<KnifeSwitchObjBehavior>> knifeSwitches;
};

}  // namespace vp
