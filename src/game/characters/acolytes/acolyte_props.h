#pragma once

#include "engine/scene/transform.h"

namespace vp {

class AcolyteController;

/// A soul that swells and shrinks as it rises, then goes out. Something in the scene sets it off.
class AcolyteSoul final : public Component {
 public:
  bool startElevating = false;

 private:
  VP_DESCRIBED(AcolyteSoul);

  void EveryFrame() override;

  float timeToElevate = 3.0f;  // seconds
  float scaleSpeed = 1.0f;     // swells a second
  Vec3 startScale{1.0f, 1.0f, 1.0f};
  Vec3 endScale{1.0f, 1.0f, 1.0f};
  float timer = 0.0f;
};

/// Two acolytes who walk into a passage and stand in the way; a wall comes up behind them.
class AcolyteBlockPath final : public Component {
 public:
  void GoBlockPath();
  /// When the second has arrived, whether or not it got all the way.
  void MadeIt(bool wasSuccess);

 private:
  VP_DESCRIBED(AcolyteBlockPath);

  Ref<AcolyteController> acolyteA;
  Ref<AcolyteController> acolyteB;
  Ref<Transform> acolytePosA;
  Ref<Transform> acolytePosB;
  Ref<Transform> gOWall;
};

/// Marks where acolytes gather.
class AcolyteHuddle final : public Component {
 private:
  VP_DESCRIBED(AcolyteHuddle);
};

}  // namespace vp
