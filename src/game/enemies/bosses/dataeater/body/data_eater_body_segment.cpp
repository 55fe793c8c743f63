/*
 * Sets up one link of the worm: Initialize switches exactly one of the two scale roots on and the
 * other off, then passes this segment to its weak spot, which may be unset.
 */
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_weak_spot.h"

namespace vp {

VP_DESCRIBE(DataEaterBodySegment, Component) {
  VP_FIELDS(combinedScalesRoot, individualScalesRoot, individualScales, weakSpot);
}

void DataEaterBodySegment::Initialize(int newSegmentIndex, bool individualVpObjects) {
  segmentIndex = newSegmentIndex;
  useIndividualVpObjects = individualVpObjects;
  combinedScalesRoot->GetSceneObject()->SetActive(!useIndividualVpObjects);
  individualScalesRoot->GetSceneObject()->SetActive(useIndividualVpObjects);
  if (weakSpot) weakSpot->Initialize(this);
}

}  // namespace vp
