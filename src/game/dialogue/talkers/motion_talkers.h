#pragma once

#include "engine/scene/transform.h"

// Talkers that move, turn or scale a transform with a voice. Each takes its rest pose and its goals
// once, when it starts.

namespace vp {

class AudioSourceLoudness;
class ParticleSystem;
class VPDialogueLoudness;
class VPNpc;

/// The general one. It snaps back to rest whenever its character is silent.
class VPTalkBaseMovement : public Component {
 protected:
  virtual void TalkRotation();
  virtual void MoveAnimation();
  virtual void ScaleTalkAnimation();

  void WhenStarted() override;

 private:
  VP_DESCRIBED(VPTalkBaseMovement);

  void EveryFrame() override;
  bool IsSpeaking() const;
  /// From rest, 0, to the goal, 1. Not a number when the loudness is none.
  float GetAmount() const;

  Ref<AudioSourceLoudness> loudness;
  /// Serves without `loudness`, but then not for the rotation.
  Ref<VPDialogueLoudness> sdLoudness;
  Ref<VPNpc> sdNPC;
  Ref<Transform> objectToAnimate;
  bool movementAnim = false;
  Vec3 directionPosMovement;
  bool rotationAnim = false;
  Ref<Transform> startRotation;
  Ref<Transform> endRotation;
  bool uniformScaleAnim = false;
  float scaleAmmount = 1.5f;
  bool stretchAnim = false;
  Vec3 stretchGoal = Vec3::One();
  float movementMultiplied = 0.0f;

  Vec3 startLocalPos;
  Vec3 endLocalPos;
  Vec3 startScale;
  Vec3 endScale;
};

/// Only records two rotations for authors; it animates nothing.
class LocalRotationTalker final : public Component {
 public:
  void SetQuietRotation() { _quietLocalRotation = _root->GetLocalRotation(); }
  void SetLoudRotation() { _loudLocalRotation = _root->GetLocalRotation(); }

 private:
  VP_DESCRIBED(LocalRotationTalker);

  Ref<Transform> _root;
  Quat _quietLocalRotation;
  Quat _loudLocalRotation;
};

/// Opens several jaws at once, after the frame's animation.
class MultiRotationTalker final : public Component {
 public:
  struct RotationObject {
    VP_DESCRIBED(RotationObject);

    Ref<Transform> _rotationRoot;
    Ref<Transform> _openGoal;
    Ref<Transform> _closedGoal;
    float loudnessMultipler = 1.0f;

    Quat open;
    Quat closed;
  };

 private:
  VP_DESCRIBED(MultiRotationTalker);

  void WhenStarted() override;
  void AfterFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool _useFilteredLoudness = false;
  std::vector<RotationObject> _rotationObjs;

  float _lerp = 0.0f;
};

/// Rests at the open goal and moves to the closed one.
class SimplePositionTalker final : public Component {
 private:
  VP_DESCRIBED(SimplePositionTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> positionRoot;
  Ref<Transform> _openGoal;
  Ref<Transform> _closedGoal;

  Vec3 open;
  Vec3 closed;
};

/// Opens one jaw.
class SimpleRotationTalker final : public Component {
 public:
  /// Changes nothing that is seen.
  void ToggleTalking() { _isTalking = !_isTalking; }

 private:
  VP_DESCRIBED(SimpleRotationTalker);

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void Talk();

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> _rotationRoot;
  Ref<Transform> _openGoal;
  Ref<Transform> _closedGoal;
  float loudnessMultipler = 1.0f;
  bool TalkInLateUpdate = false;

  Quat open;
  Quat closed;
  bool _isTalking = false;
};

class SimpleScaleBounceTalker final : public Component {
 private:
  VP_DESCRIBED(SimpleScaleBounceTalker);

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void Talk();

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> _scaleRoot;
  float _maxScaleAdj = 1.2f;
  float _loudnessScale = 1.0f;
  bool useLateUpdate = false;

  Vec3 baseScale;
};

/// Sways between two offsets, the more the louder.
class SinusoidalTalker final : public Component {
 private:
  VP_DESCRIBED(SinusoidalTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> Root;
  float loudnessScale = 1.0f;
  /// The sway in silence.
  float baselineMovementAmount = 0.0f;
  float SineSpeed = 0.0f;  // radians a second
  Vec3 minPosOffset;
  Vec3 maxPosOffset;
  Vec3 minRotOffset;  // degrees
  Vec3 maxRotOffset;
  float minScaleOffset = 0.0f;
  float maxScaleOffset = 0.0f;

  Vec3 basePosition;
  Quat baseRotation;
  Vec3 baseScale;
};

/// A cup that opens its lid, and steams when it is loud.
class SizeMediumLatteTalker final : public Component {
 public:
  /// Changes nothing that is seen.
  void ToggleTalker() { talkerEnabled = !talkerEnabled; }

 private:
  VP_DESCRIBED(SizeMediumLatteTalker);

  void WhenStarted() override;
  void AfterFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> _rotationRoot;
  Ref<Transform> _openGoal;
  Ref<Transform> _closedGoal;
  Ref<ParticleSystem> SteamParticleSystem;
  float _steamThreshold = 0.75f;
  bool talkerEnabled = true;

  Quat open;
  Quat closed;
  bool aboveSteamThreshold = false;
};

}  // namespace vp
