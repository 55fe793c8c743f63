#pragma once

#include <deque>
#include <vector>

#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

class SpawnObjectTemplate;

/// A segment filled with copies of one random template, one per cell of a box.
class GridAutowalkSegment final : public BaseAutowalkSegment {
 public:
  /// In the order in which they are filled: z innermost.
  const std::deque<Vec3>& GetRequests() const { return _requests; }
  const std::vector<Ref<SpawnObjectTemplate>>& GetAllInstances() const { return _allInstances; }

 protected:
  Routine OnSpawn(Ref<GeneratorSystemInfo> info) override;
  Routine OnDespawn(Ref<GeneratorSystemInfo> info) override;

 private:
  VP_DESCRIBED(GridAutowalkSegment);

  void OnTemplateDelivered(bool isSuccess, Ref<SpawnObjectTemplate> instance);
  void OnCellDelivered(bool isSuccess, Ref<SpawnObjectTemplate> instance);

  Vec3 _minLocalPosition;
  Vec3 _maxLocalPosition;
  Vec3 _gridSize;  // cells along each axis
  Vec3 _offset;    // the size of a cell
  Ref<SpawnObjectTemplate> _template;
  std::vector<Ref<SpawnObjectTemplate>> _allInstances;
  std::deque<Vec3> _requests;
  bool templateDelivered = false;
};

}  // namespace vp
