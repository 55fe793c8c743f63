/*
 * Picks the segment template that the autowalk stream gets next and tells the stream when to move
 * on to another biome. Both kinds of biome count what they hand out and raise the to-next-biome
 * flag along with the last segment; the controller reads and clears it after spawning that
 * segment. Init comes first, as it readies the generator info and switches the pooled templates
 * off.
 */
#include "game/vehicles/autowalk/autowalk_biomes.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/random_choice.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/render/environment/environment_properties.h"
#include "game/vehicles/autowalk/autowalk_controller.h"
#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

VP_DESCRIBE(BaseAutowalkBiome, Component) { VP_FIELDS(_environmentProperties, _info); }

void BaseAutowalkBiome::Init(Ref<AutowalkController> autowalk) {
  if (_info) _info->Init();
  controller = autowalk;
}

VP_DESCRIBE(AutowalkBiome, BaseAutowalkBiome) {
  VP_FIELDS(_segmentPool, _infiniteBiome, _segmentCount, _onFinalSegmentComplete);
  VP_READOUT("isFinalSegment", self._isFinalSegment);
}

void AutowalkBiome::Init(Ref<AutowalkController> autowalk) {
  for (const Ref<BaseAutowalkSegment>& segment : _segmentPool) {
    if (segment) segment->GetSceneObject()->SetActive(false);
  }
  BaseAutowalkBiome::Init(autowalk);
}

void AutowalkBiome::OnSegmentComplete(Ref<AutowalkController> /*controller*/) {
  if (_isFinalSegment) _onFinalSegmentComplete.Raise();
}

Ref<BaseAutowalkSegment> AutowalkBiome::GetSegment() {
  if (_segmentPool.empty()) {
    Log::Error("Autowalk biome {} has an empty _segmentPool, so it has no segment to give",
               GetSceneObject()->GetName());
    return nullptr;
  }
  ++_spawnedSegmentCount;
  // With a _segmentCount of 3, the third call reaches the limit, raises the flag and still gives a
  // segment. The reset lets a later visit hand out three again.
  if (!_infiniteBiome && _spawnedSegmentCount >= _segmentCount) {
    _spawnedSegmentCount = 0;
    _isFinalSegment = true;
    SetToNextBiome(true);
  }
  return ExtensionMethods::GetRandom(_segmentPool);
}

VP_DESCRIBE(SingleSegmentBiome, BaseAutowalkBiome) { VP_FIELDS(_segment, _maxSegmentsOfType); }

Ref<BaseAutowalkSegment> SingleSegmentBiome::GetSegment() {
  if (++_segmentCount >= _maxSegmentsOfType) {
    _segmentCount = 0;
    SetToNextBiome(true);
  }
  return _segment;
}

}  // namespace vp
