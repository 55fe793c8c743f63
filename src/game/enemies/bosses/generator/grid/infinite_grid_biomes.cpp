/*
 * Decides, cell by cell, whether a biome supplies a segment of its own or returns false and leaves
 * the cell to the caller. A biome's own segments are switched off on waking, switched on when
 * handed out, and marked as in use until their OnUnSpawn event frees them for another request. The
 * subscriptions made on waking are dropped on destruction.
 */
#include "game/enemies/bosses/generator/grid/infinite_grid_biomes.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_segment.h"
#include "game/render/environment/environment_properties.h"

namespace vp {

VP_DESCRIBE(BaseInfiniteGridBiome, Component) { VP_FIELDS(_environmentProperties, _info); }

VP_DESCRIBE(RequiredSegmentInfiniteGridBiome, BaseInfiniteGridBiome) {
  VP_FIELDS(_segment, _segmentActive);
}

VP_DESCRIBE(TrenchDefaultBiome, BaseInfiniteGridBiome) { VP_FIELDS(_segments, tilesSinceSuccess); }

// --- The base ---

void BaseInfiniteGridBiome::Init() {
  if (_info) _info->Init();
}

bool BaseInfiniteGridBiome::TryGetInfiniteGridSegment(Ref<InfiniteGridSegment>& segment) {
  segment = nullptr;
  return false;
}

// --- One required segment ---

void RequiredSegmentInfiniteGridBiome::WhenWoken() {
  if (!_segment) return;
  _segment->OnUnSpawn.Add(*this, &RequiredSegmentInfiniteGridBiome::OnSegmentUnSpawned);
  _segment->GetSceneObject()->SetActive(false);
}

void RequiredSegmentInfiniteGridBiome::WhenDestroyed() {
  if (_segment) _segment->OnUnSpawn.RemoveAll(*this);
}

bool RequiredSegmentInfiniteGridBiome::TryGetInfiniteGridSegment(
    Ref<InfiniteGridSegment>& segment) {
  segment = nullptr;
  // The flag keeps the one segment from being put in two cells at once; OnSegmentUnSpawned clears
  // it.
  if (_segmentActive || !_segment) return false;
  _segment->GetSceneObject()->SetActive(true);
  _segmentActive = true;
  segment = _segment;
  return true;
}

void RequiredSegmentInfiniteGridBiome::OnSegmentUnSpawned(InfiniteGridSegment& segment) {
  _segmentActive = false;
  segment.GetSceneObject()->SetActive(false);
}

// --- The trench ---

void TrenchDefaultBiome::WhenWoken() {
  // The flags must match _segments in length before any subscription, because OnSegmentUnSpawned
  // indexes them by the segment's place in the list.
  _segmentsActive.assign(_segments.size(), false);
  for (const Ref<InfiniteGridSegment>& segment : _segments) {
    if (!segment) continue;
    segment->OnUnSpawn.Add(*this, &TrenchDefaultBiome::OnSegmentUnSpawned);
    segment->GetSceneObject()->SetActive(false);
  }
}

void TrenchDefaultBiome::WhenDestroyed() {
  for (const Ref<InfiniteGridSegment>& segment : _segments) {
    if (segment) segment->OnUnSpawn.RemoveAll(*this);
  }
}

bool TrenchDefaultBiome::TryGetInfiniteGridSegment(Ref<InfiniteGridSegment>& segment) {
  segment = nullptr;
  // Refused requests count too. From the default -12 the fifteenth request brings the count to 3
  // and is the first that can succeed; a success sets it to 0, so two more are refused and the
  // third may pass. While every segment is out the count keeps rising, so the first request after
  // one returns succeeds.
  ++tilesSinceSuccess;
  if (tilesSinceSuccess < tilesBetweenSuccess) return false;
  // A biome asked before it woke has not made its flags yet.
  _segmentsActive.resize(_segments.size(), false);
  for (size_t i = 0; i < _segments.size(); ++i) {
    if (_segmentsActive[i] || !_segments[i]) continue;
    _segments[i]->GetSceneObject()->SetActive(true);
    _segmentsActive[i] = true;
    tilesSinceSuccess = 0;
    segment = _segments[i];
    return true;
  }
  return false;
}

void TrenchDefaultBiome::OnSegmentUnSpawned(InfiniteGridSegment& segment) {
  for (size_t i = 0; i < _segments.size(); ++i) {
    if (_segments[i] != Ref<InfiniteGridSegment>(segment)) continue;
    _segmentsActive[i] = false;
    segment.GetSceneObject()->SetActive(false);
    return;
  }
}

}  // namespace vp
