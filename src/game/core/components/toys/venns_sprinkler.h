#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class VPAudioEvent;

/// A garden sprinkler: it turns in steps, spurts after each, and then winds back.
class VennsSprinkler final : public Component {
  VP_DESCRIBED(VennsSprinkler);

  void WhenStarted() override;
  void EveryFrame() override;

  void UpdateWait();
  void UpdateTwist();
  void UpdateRewind();
  void Advance(float duration);
  /// True once for each phase, and then `t` is ready for the next.
  bool FinishPhase();
  void TurnTo(float twists);
  void SetRewinding(bool value);

  bool active = true;  // kept for content; nothing reads it
  float spurtTime = 0.5f;
  float twistTime = 0.2f;
  float twistDegrees = 20.0f;
  int numberOfTwistsBeforeRewind = 8;
  float rewindTime = 2.0f;
  Ref<ParticleSystem> spurtSystem;
  Ref<ParticleSystem> rewindSystem;
  Ref<VPAudioEvent> spurtSFX;
  Ref<VPAudioEvent> rewindSFX;

  float t = 0.0f;  // 0..1 through the phase
  int numberOfRotations = 0;
  bool rewinding = false;
  bool twisting = false;
  Quat initialRotation;
};

}  // namespace vp
