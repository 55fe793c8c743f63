/*
 * Readies a template once and varies each copy placed from it. InitializeTemplate gathers the
 * randomised elements and the snap override, which Randomize and the getters then use, so it has
 * to run first. Routines are handed to the global container with the copy as their owner.
 */
#include "game/enemies/bosses/generator/spawn_object_template.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/randomized_elements.h"

namespace vp {

VP_DESCRIBE(SpawnObjectTemplate, Component) {
  // The gathered elements and override are listed too, so that every copy carries its own.
  VP_FIELDS(_category, _weight, _weightCurve, _randomizationElements, _snapOverride);
  VP_OPERATIONS(InitializeTemplate);
}
VP_DESCRIBE(WeightedSpawnObjTemplate) { VP_FIELDS(_template, _weight); }
VP_DESCRIBE(SpawnObjectSnapOverride, Component) {
  VP_FIELDS(_snapToGround, _alignWithSurfaceNormal, _groundLayerMask, _dontShowLayerMask);
}

void SpawnObjectTemplate::InitializeTemplate() {
  _randomizationElements =
      GetSceneObject()->FindAllInChildren<BaseRandomizedElement>(Search::IncludeInactive);
  _snapOverride = GetSceneObject()->FindComponent<SpawnObjectSnapOverride>();
  // Runs after the gathering, since each element prepares itself on the template before copies are
  // made from it.
  for (const Ref<BaseRandomizedElement>& element : _randomizationElements) {
    element->InitializeTemplate();
  }
}

void SpawnObjectTemplate::OnSpawn(Ref<IGeneratorInfo> info) { Randomize(info); }

void SpawnObjectTemplate::Randomize(Ref<IGeneratorInfo> info) {
  for (const Ref<BaseRandomizedElement>& element : _randomizationElements) {
    // The elements run side by side, so none may count on another having finished.
    GlobalCoroutineContainer::AddThread(element->Randomize(info), this);
  }
}

RoutineHandle SpawnObjectTemplate::HandleRoutine(Routine routine) {
  return GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

std::vector<Ref<Renderer>> SpawnObjectTemplate::GetRenderers() {
  // A separate flag, because an empty list is a valid result that should not be searched for
  // again. Renderers added after the first call are not picked up.
  if (!_hasCachedRenderers) {
    _cachedRenderers = GetSceneObject()->FindAllInChildren<Renderer>(Search::IncludeInactive);
    _hasCachedRenderers = true;
  }
  return _cachedRenderers;
}

int SpawnObjectTemplate::WeightModified(float t) const {
  // The cast drops the fraction: weight 50 at a curve value of 0.25 gives 12.5, so 12. A small
  // weight can reach 0.
  return static_cast<int>(static_cast<float>(_weight) * _weightCurve.Evaluate(t));
}

int WeightedSpawnObjTemplate::WeightModified(float t) const {
  // Weight 100 at t = 0.375 gives 37, and t = 0 gives 0.
  return static_cast<int>(static_cast<float>(_weight) * t);
}

VP_DESCRIBE(SpawnObjectTemplatePool, Component) {}

}  // namespace vp
