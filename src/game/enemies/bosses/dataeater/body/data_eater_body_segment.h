#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class DataEaterScale;
class DataEaterWeakSpot;

/// One link of the worm: it shows either its combined scale meshes or its grabbable scales, and may
/// carry a weak spot.
class DataEaterBodySegment final : public Component {
 public:
  void Initialize(int newSegmentIndex, bool individualVpObjects);

  bool GetUseIndividualVpObjects() const { return useIndividualVpObjects; }
  int GetSegmentIndex() const { return segmentIndex; }
  Ref<DataEaterWeakSpot> GetWeakSpot() const { return weakSpot; }
  const std::vector<Ref<DataEaterScale>>& GetIndividualScales() const { return individualScales; }

 private:
  VP_DESCRIBED(DataEaterBodySegment);

  Ref<Transform> combinedScalesRoot;
  Ref<Transform> individualScalesRoot;
  std::vector<Ref<DataEaterScale>> individualScales;
  Ref<DataEaterWeakSpot> weakSpot;
  bool useIndividualVpObjects = false;
  int segmentIndex = 0;
};

}  // namespace vp
