#pragma once

#include "engine/scene/component.h"

namespace vp {

class MechCollisionTrigger;
class VPAudioEvent;

/// Two leaves that turn aside while the mech is in a trigger. They do not slide, despite the name.
class SlidingDoor final : public Component {
 public:
  /// As the mech is let in, before the leaves move.
  Event<> OnDoorOpened;
  bool shouldUpdate = true;

  bool IsLocked() const { return doorIsLocked; }
  /// It closes, or opens for a waiting mech, without a sound or an event.
  void SetLocked(bool locked);
  /// Whether the leaves are turned aside; the door moves them while `shouldUpdate` holds.
  void SetShouldOpen(bool open) { shouldOpen = open; }

 private:
  VP_DESCRIBED(SlidingDoor);

  void WhenStarted() override { shouldOpen = false; }
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void OnMechEntered();
  void OnMechLeft();

  Ref<MechCollisionTrigger> mechTrigger;
  Ref<Transform> doorL;
  Ref<Transform> doorR;
  // The world rotations of these are the leaves' goals.
  Ref<Transform> doorLClosed;
  Ref<Transform> doorLOpen;
  Ref<Transform> doorRClosed;
  Ref<Transform> doorROpen;
  bool doorIsLocked = false;
  float speed = 10.0f;
  Ref<VPAudioEvent> doorOpenSound;  // for closing too
  Ref<VPAudioEvent> refusalSound;
  Ref<VPAudioEvent> affirmativeSound;
  Ref<SceneObject> speaker;

  bool shouldOpen = false;
};

}  // namespace vp
