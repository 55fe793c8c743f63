#pragma once

#include "engine/math/vector.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class TransformProvider;

/// Flies an object to a character: it is shown before the mech, then before the character, and
/// then goes to the spot where they hold it.
class GiveObjectToCharacterSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(GiveObjectToCharacterSequenceMoment);

  Routine C_RunMoment() override;
  Routine C_Spin();
  /// Flies to a point that may move, then hovers there, spinning.
  Routine C_Present(std::function<Vec3()> point, float flightTime, float hoverTime);
  RoutineHandle MoveToHoldSpot();

  Ref<Transform> _objectToGive;
  Ref<Transform> _characterAttentionSpot;
  Ref<Transform> _characterHoldSpot;
  float _transferToMechAttentionDuration = 0.3f;
  float _mechAttentionDuration = 0.3f;
  float _transferToCharacterDuration = 0.5f;
  float _characterAttentionDuration = 0.2f;
  float _transferToHoldSpotDuration = 0.3f;
  float _rotateSpeed = 10.0f;    // degrees a second
  bool _teleportToStart = true;  // it begins beside the mech
  bool _setHoldParentOnCompletion = true;

  bool _doRotate = true;
  RoutineHandle _rotationRoutine;
};

/// A headset flies up to a face, hovers, draws back and dashes onto it.
class HeadsetAttachToFaceSequenceMoment final : public BaseSequenceMoment {
 public:
  /// One frame's flight. Answers whether it had arrived before this step.
  bool MoveTowardPosition(Vec3 goalPosition, Vec3 lookAtPosition, float speedMod);

 private:
  VP_DESCRIBED(HeadsetAttachToFaceSequenceMoment);

  Routine C_RunMoment() override;

  Ref<Transform> _headsetRoot;
  Ref<Transform> _freeFlyParent;
  Ref<TransformProvider> _faceTransformProvider;
  float _baseMovementSpeed = 2.0f;  // m/s
  float _distanceFromFaceHover = 1.0f;
  float _durationInHoverMode = 2.0f;
  float _toFaceSpeedMod = 2.0f;
  float _finalDistanceFromFace = 0.1f;             // how near counts as there, on every leg
  Ref<BaseSequenceMoment> _beforeFlyAtFaceMoment;  // optional; begins with the hover
};

}  // namespace vp
