/*
 * Reads an argument's value out of a dialogue action. Each reader passes the two fields of its
 * kind to `Pick`, which chooses by `offset`, and the chosen one is returned as a `CdaValue`.
 */
#include "game/dialogue/actions/cda_arg.h"

#include "engine/content/class_info.h"

namespace vp {

// Cuts after the last colon, so "vp::Mesh" gives "Mesh"; a name without a colon comes back whole.
std::string CdaArg::Unqualified(std::string_view typeName) {
  const size_t colon = typeName.rfind(':');
  return std::string(colon == std::string_view::npos ? typeName : typeName.substr(colon + 1));
}

std::string CdaArg::NameOfClass(const ClassInfo& info) { return std::string(info.GetName()); }

CdaValue BoolCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.bool1, action.bool2);
}

CdaValue IntCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.int1, action.int2);
}

CdaValue FloatCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.float1, action.float2);
}

CdaValue Vector3CdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.vector1, action.vector2);
}

CdaValue ColorCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.color1, action.color2);
}

CdaValue StringCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.string1, action.string2);
}

CdaValue UObjectCdaArgBase::GetValue(const VPDialogueAction& action) const {
  return Pick(action.objectRef1, action.objectRef2);
}

// Reads the same two fields as `StringCdaArg`, so a dropdown and a plain text in one action must
// differ in `offset`.
CdaValue DropdownStringCdaArg::GetValue(const VPDialogueAction& action) const {
  return Pick(action.string1, action.string2);
}

}  // namespace vp
