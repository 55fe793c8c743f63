#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// Two leaves that slide apart for the mech or for Vuzi, with a blast shield that the story lowers.
class VerticalSlidingDoor final : public Component {
 public:
  bool doorIsLocked = false;

  /// Both hold for good, and closing wins.
  void UnlockAndOpen();
  void ForceClose() { forceClose = true; }
  /// Whether Vuzi passes the lock.
  void SetBushOverride(bool passes) { bushOverride = passes; }
  /// Works once; after that the handle is empty.
  RoutineHandle LowerBlastShield();
  RoutineHandle RaiseBlastShield();

 private:
  VP_DESCRIBED(VerticalSlidingDoor);

  static constexpr float blastDoorSpeed = 5.0f;  // seconds for the whole way

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  bool IsLockedFor(const Collider& visitor) const;
  void PlayOpenSounds();
  Routine C_MoveBlastShield(Vec3 from, Vec3 to, bool hideAfter);

  Ref<Transform> doorL;
  Ref<Transform> doorR;
  // The positions of these are the leaves' goals.
  Ref<Transform> doorLClosed;
  Ref<Transform> doorLOpen;
  Ref<Transform> doorRClosed;
  Ref<Transform> doorROpen;
  bool forceOpen = false;
  bool forceClose = false;
  bool bushOverride = true;
  float speed = 10.0f;
  bool onlyPlaySoundOnce = false;  // of the sounds for entering
  Ref<Transform> blastDoor;
  Ref<Transform> gateDown;
  Ref<VPAudioEvent> doorOpenSound;  // for closing too
  Ref<VPAudioEvent> refusalSound;
  Ref<VPAudioEvent> affirmativeSound;
  Ref<VPAudioEvent> blastShieldLoop;
  Ref<SceneObject> speaker;

  bool shouldOpen = false;
  bool hasPlayedSound = false;
  Vec3 gateUpPos;
  bool blastShieldLowered = false;
};

}  // namespace vp
