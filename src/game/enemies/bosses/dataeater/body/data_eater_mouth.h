#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class LineRenderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class TransformShaker;

/// The worm's jaws, claw and tongue. Several requests hold an openness each (by handle); the jaws
/// follow the largest at a constant rate.
class DataEaterMouth final : public Component {
 public:
  /// A new request, closed. Handles are never released.
  int GetNewOpennessHandle();
  /// A handle that was never handed out throws.
  void SetOpennessByHandle(int opennessHandle, float value);
  float GetOpennessByHandle(int opennessHandle) const;
  /// Enables the shakers and scales their shake amounts from their waking values.
  void SetJawShakeScalar(float shakingT);
  void DisableJawShaking(bool resetPosition);
  RoutineHandle OpenClaw();
  RoutineHandle CloseClaw();
  Routine C_OpenClaw();
  Routine C_CloseClaw();

  float GetOpenness() const { return openness; }

 private:
  VP_DESCRIBED(DataEaterMouth);

  void WhenWoken() override;
  void EveryFrame() override;

  std::vector<Ref<Transform>> GetJawTransforms() const;
  Routine C_MoveClaw(bool opening);

  float _dataEaterOpenMouthAngle = 0;          ///< Degrees about the jaws' local x.
  float _dataEaterOpenMouthAnimationTime = 1;  ///< Seconds from closed to open.
  float _dataEaterOpenClawAngle = 0;           ///< Degrees.
  float _dataEaterOpenClawAnimationTime = 1;   ///< Seconds of each claw movement.
  bool isSkinnedMeshVariant = false;
  Ref<SceneObject> Claw;
  std::vector<Ref<MeshRenderer>> _DataEaterJaws_NoBlend;
  std::vector<Ref<SkinnedMeshRenderer>> _DataEaterJaws;  ///< Blend shape 0 opens each.
  std::vector<Ref<TransformShaker>> jawShakers;          ///< One at least.
  std::vector<Ref<SceneObject>> _DataEaterClawObjects_RotateX;
  std::vector<Ref<SceneObject>> _DataEaterClawObjects_RotateZ;
  Ref<LineRenderer> _tongueLineRenderer;
  float openness = 0;
  std::vector<float> handledOpennessTargets;
  std::vector<Quat> _dataEaterMouthRotationCache;  ///< The jaws' rest rotations.
  float jawShakerMaxPosAmplitude = 0;
  float jawShakerMaxRotAmplitude = 0;
};

}  // namespace vp
