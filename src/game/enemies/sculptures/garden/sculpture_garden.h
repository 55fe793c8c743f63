#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/audio/vp_audio_event.h"

// The sculpture garden's set pieces that its story sequence drives.

namespace vp {

class BushBrainAI;
class ParticleSystem;
class SculptureBrain;
class TransformShaker;
class VPSculptureEnemyBase;
class VazerVuraraTopiarySequence;

/// The double door that shuts behind the mech, once.
class VazerVuraraSculptureDoor final : public Component {
 public:
  bool IsMechOnOuterSide() const;
  void Close();
  bool GetIsClosed() const { return isClosed; }

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(VazerVuraraSculptureDoor);

  static constexpr float kCloseTime = 1.0f;  // seconds

  Routine C_Close();

  Ref<Transform> lDoorTrans;
  Ref<Transform> rDoorTrans;
  Ref<Transform> doorClosedBlocker;
  Ref<Transform> playerOnOuterSideReference;
  float closedLYRot = 0.0f;  // degrees
  float closedRYRot = 0.0f;
  bool isClosed = false;
  Quat originalLRot;
  Quat originalRRot;
};

/// The wall that sinks into the ground when the sculpture fight is over.
class SculptureGardenRetractingWall final : public Component {
 public:
  void SetUpScrunchBlockers();
  void RetractWall();

 private:
  VP_DESCRIBED(SculptureGardenRetractingWall);

  static constexpr int kSegments = 3;

  Routine C_Retract();
  Routine C_Sink(Ref<Transform> segment, float fromHeight);

  std::vector<Ref<Transform>> wallSegments;
  std::vector<Ref<TransformShaker>> wallShakers;
  std::vector<Ref<ParticleSystem>> retractParticles;
  Ref<VPAudioEvent> sfx_shakeRumbleLoop;
  float fallDuration = 10.0f;   // seconds
  float belowFloorDist = 5.0f;  // metres
  float offsetInterval = 1.5f;  // seconds between the segments
  Ref<Transform> scrunchBlockerWall;
  Ref<VPAudioEvent::Emitter> rumble;
};

/// Lets the older sculptures hunt the player one after another.
class SculpturesManager final : public Component {
 public:
  void OnSculptureDeath() { NextHunter(); }
  void OnBushFound();
  int GetBrainIndex() const { return brainIndex; }

 protected:
  void WhenStarted() override { NextHunter(); }
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(SculpturesManager);

  void NextHunter();

  std::vector<Ref<SculptureBrain>> sculptBrains;
  Ref<BushBrainAI> bushBrain;
  int brainIndex = -1;
};

/// Marks the first enemy sculpture as approached, for the garden's sequence.
class ApproachEnemySculptureTrigger final : public Component {
 public:
  Ref<VPSculptureEnemyBase> sculpture;
  Ref<VazerVuraraTopiarySequence> sequence;
  Ref<Transform> vuraraStandLocator;
  Ref<Transform> vazerStandLocator;

  void UEMarkPlayerApproached();

 private:
  VP_DESCRIBED(ApproachEnemySculptureTrigger);
};

}  // namespace vp
