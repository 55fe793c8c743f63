#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"

namespace vp::Vennport::Menus {

/// Shows and hides one selectable.
class BaseSelectableDisplayHandler : public Component {
 public:
  virtual void Init() = 0;
  RoutineHandle DisplaySelectable(bool isShowing);

 protected:
  virtual Routine ShowSelectable() = 0;
  virtual Routine HideSelectable() = 0;
};

/// Scales it, always from the far end and never from where it is.
class ScaleSelectableDisplayHandler final : public BaseSelectableDisplayHandler {
 public:
  void Init() override { _root->SetLocalScale(_hiddenScale); }

 private:
  VP_DESCRIBED(ScaleSelectableDisplayHandler);

  Routine ShowSelectable() override;
  Routine HideSelectable() override;
  Routine C_Scale(Vec3 start, Vec3 end, float length, Curve curve);

  Ref<Transform> _root;
  Vec3 _hiddenScale = Vec3::Zero();
  Vec3 _showingScale = Vec3::One();
  float _showTime = 0.3f;  // seconds
  Curve _showAnimationCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float _hideTime = 0.2f;
  Curve _hideAnimationCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
};

/// Several handlers, one after another, in the same order both ways.
class OrderedCollectionSelectableDisplayHandler final : public BaseSelectableDisplayHandler {
 public:
  void Init() override;

 private:
  VP_DESCRIBED(OrderedCollectionSelectableDisplayHandler);

  Routine ShowSelectable() override { return C_DisplayInOrder(true); }
  Routine HideSelectable() override { return C_DisplayInOrder(false); }
  Routine C_DisplayInOrder(bool isShowing);

  std::vector<Ref<BaseSelectableDisplayHandler>> _handlers;
};

}  // namespace vp::Vennport::Menus
