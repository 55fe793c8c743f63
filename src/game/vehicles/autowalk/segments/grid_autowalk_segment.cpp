/*
 * Fills a box with copies of one randomly chosen template, taken from the pool of the generator
 * info. `OnSpawn` first takes a single copy to prove that the template can be had, then queues the
 * grid's cells and takes a copy for each. Copies are matched to cells by queue order alone, and
 * `_allInstances` holds what `OnDespawn` must give back.
 */
#include "game/vehicles/autowalk/segments/grid_autowalk_segment.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

VP_DESCRIBE(GridAutowalkSegment, BaseAutowalkSegment) {
  VP_FIELDS(_minLocalPosition, _maxLocalPosition, _gridSize);
}

Routine GridAutowalkSegment::OnSpawn(Ref<GeneratorSystemInfo> info) {
  _requests.clear();
  // The list starts afresh without returning anything, so copies of an earlier fill must have gone
  // through `OnDespawn` by now.
  _allInstances = {};
  templateDelivered = false;
  const Ref<SpawnObjectProvider> provider = info->GetObjectProvider();
  _template = provider ? provider->GetRandomTemplate(SpawnObjectProvider::kEveryCategory) : nullptr;
  const Ref<SpawnObjectTemplate> delivered =
      _template ? info->GetPool()->GetInstance(_template) : nullptr;
  // Called on failure as well, for its error message; the spawn then ends with no cell queued.
  OnTemplateDelivered(static_cast<bool>(delivered), delivered);
  if (!delivered) co_return;
  while (!templateDelivered) co_yield Wait::NextFrame();

  const Vec3 extent = _maxLocalPosition - _minLocalPosition;
  // A box from x = -6 to 6 with 4 cells gives a step of 3, so copies stand at -6, -3, 0 and 3: at
  // the low edge of each cell, never at the maximum.
  _offset = {extent.x / _gridSize.x, extent.y / _gridSize.y, extent.z / _gridSize.z};
  for (int x = 0; x < _gridSize.x; ++x) {
    for (int y = 0; y < _gridSize.y; ++y) {
      for (int z = 0; z < _gridSize.z; ++z) _requests.emplace_back(x, y, z);
    }
  }
  // The count is fixed beforehand because each delivery shortens the queue: tested against the
  // live size, a loop over 8 cells would stop after 4.
  for (size_t cell = 0, count = _requests.size(); cell < count; ++cell) {
    const Ref<SpawnObjectTemplate> instance = info->GetPool()->GetInstance(_template);
    OnCellDelivered(static_cast<bool>(instance), instance);
  }
}

void GridAutowalkSegment::OnTemplateDelivered(bool isSuccess, Ref<SpawnObjectTemplate> instance) {
  templateDelivered = true;
  if (!isSuccess || !instance) {
    Log::Error("Failed to load template!");
    return;
  }
  if (const Ref<RigidBody> body = instance->GetSceneObject()->FindInChildren<RigidBody>()) {
    body->SetUseGravity(false);
  }
  // This first copy fills no cell: it stays hidden, and is listed only so that it goes back to the
  // pool with the rest.
  instance->GetSceneObject()->SetActive(false);
  _allInstances.push_back(instance);
}

void GridAutowalkSegment::OnCellDelivered(bool isSuccess, Ref<SpawnObjectTemplate> instance) {
  // A failed delivery leaves its cell at the front of the queue, so the next copy takes that cell
  // and any shortfall falls on the last ones.
  if (!isSuccess || _requests.empty()) return;
  _allInstances.push_back(instance);
  const Vec3 cell = _requests.front();
  _requests.pop_front();
  instance->GetTransform()->SetPose(
      GetTransform()->GetPosition() + _minLocalPosition + Scale(cell, _offset), Quat::Identity());
}

Routine GridAutowalkSegment::OnDespawn(Ref<GeneratorSystemInfo> info) {
  // The list is emptied before the copies go back, so that a second despawn finds nothing to
  // return twice.
  for (const Ref<SpawnObjectTemplate>& instance : std::exchange(_allInstances, {})) {
    if (instance) info->GetPool()->Return(instance);
  }
  co_return;
}

}  // namespace vp
