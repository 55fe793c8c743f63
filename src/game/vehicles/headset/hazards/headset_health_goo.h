#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class MeshRenderer;

/// A blob of goo that grows, stays a while and shrinks again, healing the headset within its
/// radius by 1 health a second and pulling its surface toward the headset when it comes near.
class HeadsetHealthGoo final : public Component {
 public:
  /// Restarts it there.
  void Activate(Vec3 position);

 private:
  VP_DESCRIBED(HeadsetHealthGoo);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_Activation();

  Ref<MeshRenderer> r;
  float radius = 1.0f;  // metres: heals within it, and its full scale
  float stickyRadius = 1.0f;
  float attractionRadius = 2.0f;
  float transitionGooAmt = 0.0f;  // 0..1
  RoutineHandle activationRoutine;
  Ref<Material> matInst;
};

/// Keeps a pool of health goos and puts the next one where asked.
class HeadsetHealthGooSpawner final : public Component {
 public:
  static constexpr int kPoolSize = 10;

  void SpawnGoo(Vec3 position);

 private:
  VP_DESCRIBED(HeadsetHealthGooSpawner);

  void WhenStarted() override;

  Ref<HeadsetHealthGoo> Goo;  // the template
  std::vector<Ref<HeadsetHealthGoo>> gooPool;
  int gooIndex = 0;
};

}  // namespace vp
