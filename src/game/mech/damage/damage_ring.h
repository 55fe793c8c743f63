#pragma once

#include <array>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class MeshRenderer;

/// Shows where the last two hits came from, as marks that flash and fade, and reddens the outside
/// meanwhile.
class DamageRing final : public Component {
 public:
  struct Hit {
    float time = 1.0f;  ///< Its age, from 0 to 1, where it is gone.
    float magnitude = 0.0f;
    Vec3 point;  ///< A direction in the ring's space.
  };

  void TakeHit(Vec3 position, float magnitude);
  /// Forgets all hits.
  void Reset();

 private:
  VP_DESCRIBED(DamageRing);

  static constexpr int kSlots = 3;

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenDisabled() override { SetTinting(false); }

  /// True while any slot has something to show.
  bool AgeHits();
  /// False when the body mode belongs to the other kind of ring.
  bool Place();
  void SetTinting(bool on);

  Ref<MeshRenderer> damageMat;
  bool permaDamageDisplay = false;  // the last slot shows low health
  bool followCamera = false;        // shows while possessing, and not in the cockpit
  float fDist = 1.0f;               // before the camera

  std::array<Vec4, kSlots> damagePoints;
  std::array<Hit, kSlots> damageHits;
  int damageIdx = 0;
  bool addedPostProcess = false;
  Ref<Material> matInst;
  float totalMag = 0.0f;
};

}  // namespace vp
