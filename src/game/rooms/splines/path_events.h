#pragma once

#include "engine/scene/component.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}

/// Something that happens at a place along a spline.
class BasePathEvent : public Component {
 public:
  /// Orders events along their path: negative, zero or positive.
  struct Comparer {
    static int Compare(const BasePathEvent& a, const BasePathEvent& b) {
      return (a._t > b._t) - (a._t < b._t);
    }
  };

  float GetT() const { return _t; }
  Ref<Curvanta::BezierSpline> GetPath() const { return _path; }

  virtual void DoEvent() = 0;
  virtual void Init() {}

 private:
  VP_DESCRIBED(BasePathEvent);

  Ref<Curvanta::BezierSpline> _path;
  float _t = 0.0f;
};

/// A path event that the mech sets off by entering its trigger.
class BaseTriggerPathEvent : public BasePathEvent {
 public:
  void DoEvent() override {}
  /// Puts the object at its place on the path.
  void Init() override;
  virtual void DoTriggerEvent() = 0;

 protected:
  void WhenEnabled() override;
  void WhenTriggerEntered(Collider& other) override;

 private:
  VP_DESCRIBED(BaseTriggerPathEvent);
};

}  // namespace vp
