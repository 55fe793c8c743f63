/*
 * Copies fields between two components of the same class through their reflected descriptions.
 */
#include "game/core/scene/component_helpers.h"

#include "engine/content/reflection.h"

namespace vp {

bool ExtensionMethods::CopyOwnFields(Component& from, Component& to) {
  const ClassInfo& type = from.GetClass();
  if (&type != &to.GetClass()) return false;
  if (&from == &to) return true;
  // The base's fields come first in the list: with 5 fields, 3 of them inherited, the last 2 are
  // copied.
  const size_t inherited = type.GetBase()->GetFields().size();
  for (const FieldInfo& field : std::span(type.GetFields()).subspan(inherited)) {
    detail::CopyRecord(*field.type, FindField(from, field.name).address,
                       FindField(to, field.name).address);
  }
  to.WhenFieldsChanged();
  return true;
}

}  // namespace vp
