#pragma once

#include "engine/math/curve.h"
#include "game/core/pooling/multi_object_pool_component.h"

namespace vp {

/// Marks a template of the procedural object generator, and each copy of it.
// TODO(bosses): its category, its randomised elements and its snap override.
class SpawnObjectTemplate final : public Component {
 public:
  int GetWeight() const { return _weight; }

 private:
  VP_DESCRIBED(SpawnObjectTemplate);

  int _weight = 100;
  Curve _weightCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
};

class SpawnObjectTemplatePool final
    : public Vennport::ObjectPooling::MultiObjectPoolComponent<SpawnObjectTemplate> {
  VP_DESCRIBED(SpawnObjectTemplatePool);
};

}  // namespace vp
