#pragma once

#include "engine/base/enum.h"
#include "engine/scene/transform.h"

namespace vp {

/// Eases a transform's scale between 0 and 1. It ignores requests while a change runs.
class ScaleObject final : public Component {
 public:
  enum class EaseType { Linear, Bounce, Elastic, Quad };

  static float GetEaseOut(EaseType ease, float t, float start, float end);
  static float GetEaseIn(EaseType ease, float t, float start, float end);

  void ScaleUp();
  void ScaleDown();

  /// The last change that started was a grow.
  bool isUp = false;

 private:
  VP_DESCRIBED(ScaleObject);

  Routine ScaleIn();
  Routine ScaleOut();

  EaseType easeIn = EaseType::Quad;   // for growing
  EaseType easeOut = EaseType::Quad;  // for shrinking
  Ref<Transform> scaleRoot;
  float speed = 1.0f;  // the seconds that a change takes

  RoutineHandle easeRoutine;
};
VP_ENUM(ScaleObject::EaseType, Linear, Bounce, Elastic, Quad);

}  // namespace vp
