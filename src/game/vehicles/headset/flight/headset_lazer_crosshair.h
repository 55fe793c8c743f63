#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class HeadsetLazer;
class MaterialGroup;
class Renderer;

/// Where one of the headset's lasers points: dashes that grow while it charges, a circle that pops
/// when it is charged, and a colour for a target under it.
class HeadsetLazerCrosshair final : public Component {
 public:
  void Init(HeadsetLazer& laser);
  bool IsInited() const { return inited; }
  /// Gives the dashes' material group back, as destroying it does once it has woken.
  void ReturnMaterialGroup();
  /// Hidden when not `enable`; otherwise on what the pivot's ray meets, or at its farthest.
  void PositionCrosshair(Transform& pivot, bool enable);
  /// `lastShotTime` is the game time at which the side's last shot started.
  void TickCrosshair(float lastShotTime);
  void SetNonHitCrosshairPosition();
  /// What a bolt does something to.
  static bool IsValidLazerTarget(const Collider& hit);

 private:
  VP_DESCRIBED(HeadsetLazerCrosshair);

  void WhenDestroyed() override;
  void FaceCamera();
  void SetDashColor(Color color);

  std::vector<Ref<Renderer>> dashRenderers;  // each scaled through its parent
  Ref<SceneObject> circleObject;
  Curve circleCurve;
  float circleAnimTime = 0.25f;  // seconds
  Curve dashCurve;
  Color chargedColor = Color::White();
  Color unchargedColor = Color::White();
  Color targetColor = Color::White();
  float maxCrosshairDistance = 30.0f;  // metres
  Vec3 maxScale = {4.0f, 4.0f, 4.0f};
  LayerMask crosshairMask = LayerMask::Of({9, 10});
  std::shared_ptr<MaterialGroup> dashMaterialGroup;
  Ref<HeadsetLazer> o;
  bool inited = false;
  bool unchargedColorEnabled = false;
  bool hasTargetColorEnabled = false;
  Ref<Collider> currentTarget;
  RayHit aimHit;
};

/// A volume that reacts to the headset's bolts passing through it.
class HeadsetLazerTrigger final : public Component {
 public:
  Event<> OnLazerEnter;
  Event<> OnLazerExit;
  bool lazerInside = false;

 private:
  VP_DESCRIBED(HeadsetLazerTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  /// A bolt that leaves is put back in the pool.
  bool destroyLazer = false;
};

}  // namespace vp
