#pragma once

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "game/core/collections/weighted_random.h"
#include "game/core/pooling/multi_object_pool_component.h"

namespace vp {

/// Marks a template of the procedural object generator, and each copy of it.
// TODO(bosses): its randomised elements and its snap override.
class SpawnObjectTemplate final : public Component, public IWeighted, public IWeightedModified {
 public:
  /// Flags: a template may carry several, and a mask of -1 asks for all.
  enum class Category : int32_t {
    General = 1,
    Geo = 2,
    Spawner = 4,
    Small = 8,
    Medium = 16,
    Large = 32,
  };

  int GetWeight() const override { return _weight; }
  /// The weight by the curve at `t`, truncated.
  int WeightModified(float t) const override;
  Category GetMyCategory() const { return _category; }

 private:
  VP_DESCRIBED(SpawnObjectTemplate);

  Category _category = Category::General;
  int _weight = 100;
  Curve _weightCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
};

VP_ENUM(SpawnObjectTemplate::Category, General, Geo, Spawner, Small, Medium, Large);
VP_FLAGS(SpawnObjectTemplate::Category);

class SpawnObjectTemplatePool final
    : public Vennport::ObjectPooling::MultiObjectPoolComponent<SpawnObjectTemplate> {
  VP_DESCRIBED(SpawnObjectTemplatePool);
};

}  // namespace vp
