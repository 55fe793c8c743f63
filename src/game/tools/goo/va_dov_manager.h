#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class VPRoom;
class gooParticles;
class vaDov;

/// Owns the pool of goo blobs and the shared goo particles. It is `VPGlobals::gooManager`.
class vaDovManager final : public Component {
 public:
  std::vector<Ref<vaDov>> _idleGoo;

  static int GetID() { return ++gooNumber; }

  /// Nothing when the pool is dry, or after four spawns within a second.
  Ref<vaDov> TrySpawnGoo(Vec3 position, Vec3 velocity, float amount, bool animated,
                         float delay = 0.0f, Ref<VPRoom> gooRoom = nullptr);
  /// Releases goo particles, which the shop-vac can eat.
  void EmitAt(Vec3 position, int count, bool useGravity = false, float gravity = 0.0f);
  void ReturnToPool(vaDov& goo);
  /// The larger takes in the smaller, unless either is busy.
  void RequestMerge(vaDov& goo1, vaDov& goo2);
  void StartedInWorld(vaDov& goo);
  /// Takes back every blob that came from the pool.
  void ResetGoo();

 private:
  VP_DESCRIBED(vaDovManager);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void HideBlobs() { SetBlobsActive(false); }
  void ShowBlobs() { SetBlobsActive(true); }
  void SetBlobsActive(bool active);
  void FreeUpGoo();
  void VisitNextBlob();
  void FindMagnetPartner(vaDov& goo);

  static inline int gooNumber = 0;

  std::vector<Ref<vaDov>> _activeGoo;
  std::vector<float> _spawnTimeStamps;  // pause-friendly, newest first
  Ref<gooParticles> gooVacParticleSystem;
  float lastGooRecycleCheck = -1.0f;
  size_t checkIdx = 0;
};

}  // namespace vp
