/*
 * Collects transforms in a list shared by the whole file and lets one routine on the host
 * component, found through VPGlobals, clear their flags together.
 */
#include "game/shell/components/transform_changed_resetter.h"

#include <unordered_map>

#include "engine/scene/prelude.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

std::vector<Ref<Transform>> _toReset;
std::unordered_map<Ref<Transform>, int> _spawnCount;

}  // namespace

VP_DESCRIBE(TransformChangedResetter, Component) {}

void TransformChangedResetter::ResetTransform(Ref<Transform> t) {
  const Ref<TransformChangedResetter> host =
      VPGlobals::I ? VPGlobals::I->transformChangedResetter : nullptr;
  if (!host || !host->IsActiveAndEnabled()) return;  // a flag left set only costs a refresh
  _toReset.push_back(t);
  // One waiting routine serves every request that arrives before it runs.
  if (!host->isResetPending) host->StartRoutine(host->C_ResetAtEndOfFrame());
}

void TransformChangedResetter::ForceHasChanged(Ref<Transform> t) {
  // Removes all of the transform's entries, as it may have been queued more than once.
  std::erase(_toReset, t);
  t->SetChanged(true);
}

void TransformChangedResetter::OnTransformDespawned(Ref<Transform> t) { ++_spawnCount[t]; }

int TransformChangedResetter::GetSpawnCount(Ref<Transform> t) {
  // A lookup with find adds no entry for a transform that was never counted.
  const auto entry = _spawnCount.find(t);
  return entry == _spawnCount.end() ? 0 : entry->second;
}

// Lets a request after re-enabling start a new routine; transforms still queued are handled by
// that one.
void TransformChangedResetter::WhenDisabled() { isResetPending = false; }

Routine TransformChangedResetter::C_ResetAtEndOfFrame() {
  isResetPending = true;
  co_yield Wait::EndOfFrame();
  for (Ref<Transform> transform : _toReset) {
    // A transform may have been destroyed during the wait.
    if (transform) transform->SetChanged(false);
  }
  _toReset.clear();
  isResetPending = false;
}

}  // namespace vp
