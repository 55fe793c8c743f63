#pragma once

#include <memory>
#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class MaterialGroup;

/// An endless course of rings and targets for the flying headset. A ring that is flown through
/// shrinks away and grows back beyond the farthest. From then on the next ring to take glitches.
class RingGenerator final : public Component, public IVPShaderVariantRequesterBase {
 public:
  struct RingGroup {
    Ref<Transform> ring;
    Ref<Transform> target;
    VP_DESCRIBED(RingGroup);
  };

  std::vector<RingGroup> ringGroups;  ///< In the order of the path.
  int curIdx = 0;                     ///< The ring to fly through next.

  /// Lays the course out anew. Runs at the start if there is none.
  void Generate();

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(RingGenerator);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  /// Advances the path's centre line by one ring.
  Vec3 getNextPoint();
  Quat getRotationToLastPoint(int index) const;
  void setTargetTransformFromRing(Transform& placed, const Transform& beside) const;
  void PassRing();
  void SetGlitching(const RingGroup& group, bool isGlitching) const;
  Routine ScaleInRingGroup(int idx, Vec3 nextPoint);

  Ref<Transform> ring;    // a template
  Ref<Transform> target;  // likewise
  Vec3 ringSpacing;       // the sideways and the vertical amplitude, and the step between rings
  Vec3 ringFreq;          // the sideways and the vertical frequency, and degrees of turn, by seed
  int numRings = 10;
  float ringRadius = 1.0f;

  float lastSeed = 0.0f;  // the path's parameter at the farthest ring
  Vec3 lastGeneratedPosition;
  std::shared_ptr<MaterialGroup> glitchGroup;  // its members glitch unless the template does
  bool glitchDefEnabled = false;
};

}  // namespace vp
