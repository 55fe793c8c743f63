#include "game/enemies/bosses/generator/spawn_object_template.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SpawnObjectTemplate, Component) { VP_FIELDS(_category, _weight, _weightCurve); }

int SpawnObjectTemplate::WeightModified(float t) const {
  return static_cast<int>(static_cast<float>(_weight) * _weightCurve.Evaluate(t));
}

VP_DESCRIBE(SpawnObjectTemplatePool, Component) {}

}  // namespace vp
