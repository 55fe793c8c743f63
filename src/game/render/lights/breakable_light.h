#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class LineRenderer;
class MaterialGroup;
class ParticleSystem;
class Renderer;
class RigidBody;
class SpringJoint;

/// One of the cables that a breakable light hangs from.
class BreakableLightCable final : public Component {
 public:
  bool IsBroken() const { return isBroken; }
  /// Hides it. The joint snaps in the next physics step.
  void Break();

 private:
  VP_DESCRIBED(BreakableLightCable);

  void EveryFrame() override;

  Ref<LineRenderer> lineRenderer;
  Ref<SpringJoint> joint;
  Ref<Transform> anchor;
  bool isBroken = false;
};

/// A lamp for the headset's laser to shoot at. The first hit only sparks; each later one picks one
/// of the first two cables and breaks it, or the whole lamp if that cable is broken already.
class BreakableLight final : public Component {
 public:
  Event<> OnBreak;

  /// `dir` is the bolt's velocity relative to the lamp.
  void TakeHit(Vec3 dir, Vec3 pos);
  /// Acts only once.
  void Break();

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(BreakableLight);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;

  /// Shared by all, in the colour of the first to start.
  static inline std::shared_ptr<MaterialGroup> flickerGroup;

  Color flickerColor;
  std::vector<Ref<BreakableLightCable>> lightCables;
  Ref<ParticleSystem> spark;
  Ref<ParticleSystem> explode;
  Ref<RigidBody> rb;

  std::vector<Ref<Renderer>> renderers;
  int timesHit = 0;
  bool fullyBrken = false;
};

}  // namespace vp
