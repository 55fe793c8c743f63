/*
 * Describes both concrete collections to the engine. Each lists the inherited fields itself, since
 * the template between them and the base has no description.
 */
#include "game/enemies/bosses/generator/base_collection.h"

#include "engine/render/material.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BaseCollectionBase, Component) {}
VP_DESCRIBE(ColorCollection, BaseCollectionBase) {
  VP_FIELDS(_values, _weights);
  VP_OPERATIONS(Reset);
}
VP_DESCRIBE(MaterialCollection, BaseCollectionBase) {
  VP_FIELDS(_values, _weights);
  VP_OPERATIONS(Reset);
}

}  // namespace vp
