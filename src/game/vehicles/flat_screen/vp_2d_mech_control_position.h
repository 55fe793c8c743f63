#pragma once

#include "engine/scene/component.h"

namespace vp {

class ObjectButtonReal;
class VP2DDataBodyController;
class VPObject;

/// A cockpit station worked from the flat-screen input: the triggers (the mouse buttons on the
/// keyboard) pull its pulleys and the jump button presses its jump button. While active it pins
/// the data body, and nothing frees the body afterwards.
class VP2DMechControlPosition final : public Component {
 private:
  VP_DESCRIBED(VP2DMechControlPosition);

  struct PullyObj {
    static PullyObj AtRest(VPObject& pulley);
    void SetHeight(float localY) const;
    void Rest() const;

    Ref<VPObject> _pully;
    float _startY = 0.0f;
  };

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<ObjectButtonReal> _jumpButton;
  Ref<VPObject> _leftPulley;
  Ref<VPObject> _rightPulley;
  float _goalPullyDistance = -0.1f;  // the local height of a pulled pulley
  bool _isActive = false;

  PullyObj _leftPulleyObj;
  PullyObj _rightPulleyObj;
  Ref<VP2DDataBodyController> _2Dplayer;
};

}  // namespace vp
