#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// Two wings that swing open for the mech or a character, and close only behind the mech.
class TurnstyleDoor final : public Component {
 public:
  /// Also when it is locked, and it then stays open.
  void OpenDoorNow();
  bool IsLocked() const { return doorIsLocked; }
  /// Without the lights and sounds of a refusal.
  void SetLockedQuietly(bool locked) { doorIsLocked = locked; }

 private:
  VP_DESCRIBED(TurnstyleDoor);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Ref<Transform> doorL;
  Ref<Transform> doorR;
  // The world rotations of these are the wings' poses.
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
  Ref<SceneObject> unlockedIndicator;
  Ref<SceneObject> lockedIndicator;

  bool shouldOpen = false;
};

}  // namespace vp
