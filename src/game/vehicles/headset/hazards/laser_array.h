#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class HeadsetCollisionTrigger;
class LineRenderer;
class VPAudioEvent;

/// One beam of a laser array: a line with a trigger box along it that kills the headset.
class LaserBeamEmitter final : public Component {
 public:
  void EnableLaser();
  void DisableLaser();
  /// Sizes the beam's trigger box to its line and makes it a death trigger; then disables it.
  void EditorSetUp();
  /// For wired events.
  void ResetHeadset();
  bool IsLaserEnabled() const { return isEnabled; }

 private:
  VP_DESCRIBED(LaserBeamEmitter);

  void WhenWoken() override;
  void SetLaser(bool enable);

  Ref<Transform> emitter;  // the beam's origin
  Ref<LineRenderer> lineRenderer;
  float distance = 10.0f;  // metres: the depth of the line's second point
  bool isEnabled = false;
  Ref<HeadsetCollisionTrigger> colTrigger;
};

/// Beams that light from the last to the first, and go out together.
class LaserArray final : public Component {
 public:
  static constexpr float kSecondsBetweenBeams = 0.025f;

  void EnableArray();
  void DisableArray();
  /// Collects the emitters below it and sets each one up.
  void EditorSetup();

 private:
  VP_DESCRIBED(LaserArray);

  Routine C_Enable();

  std::vector<Ref<LaserBeamEmitter>> emitters;
  Ref<VPAudioEvent> enableSFX;  // optional
  std::vector<Ref<VPAudioEvent>> loopSFX;
};

}  // namespace vp
