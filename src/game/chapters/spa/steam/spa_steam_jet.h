#pragma once

#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class SpaSteamHitbox;
class VPAudioEvent;

/// A jet that runs on its own timer: it grows in, sprays, shrinks out and pauses. Its timer runs
/// on game time.
class SpaSteamJet final : public Component {
 public:
  float x = 1.0f, y = 1.0f, z = 1.0f;  ///< The full local scale of `root`.
  bool oscillate = false;
  /// Once spraying, it never shrinks out by itself.
  bool stayActive = false;
  float sprayDuration = 4.0f;        // seconds
  float sprayPause = 2.0f;           // seconds
  float sprayTransitionTime = 1.0f;  // seconds, of each grow-in and shrink-out

  /// Grows in and sprays for `time` seconds, unless it sprays already.
  void Activate(float time);
  /// Shrinks out, and stops oscillating.
  void Deactivate();

  /// At full size and spraying.
  bool IsActive() const { return active; }

 private:
  VP_DESCRIBED(SpaSteamJet);

  void WhenStarted() override;
  void EveryFrame() override;

  void StartShrinkOut();
  Routine C_GrowIn();
  Routine C_ShrinkOut();
  void SetParticlesShown(bool shown);

  Ref<Transform> root;
  Ref<Transform> steamAnchor;
  Ref<SpaSteamHitbox> hitbox;
  Ref<VPAudioEvent> steamSFX;
  Ref<VPAudioEvent> steamEnd;
  Ref<ParticleSystem> steamParticles;

  bool active = false;
  /// The game time at which it next changes.
  float sprayTimer = 0.0f;
  RoutineHandle transition;
};

}  // namespace vp
