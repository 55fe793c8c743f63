/*
 * Gives dialogue actions their runtime identity and their readable text. `CheckInitialize` turns
 * the function name and the string arguments into hashes, and has to run before those are read,
 * since they start at `kNoHash`. The overload that takes an owner also records who fired the
 * action, which `GetRuntimeDgInstanceOwner` looks up later.
 */
#include "game/dialogue/actions/vp_dialogue_action.h"

#include <array>

#include "engine/content/describe.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"

namespace vp {

VP_DESCRIBE(VPDialogueAction) {
  VP_FIELDS(outputType, targetType, npcByIdTarget, timestamp, emotion, emotionDuration,
            functionName, string1, string2, bool1, bool2, int1, int2, float1, float2, vector1,
            vector2, color1, color2, objectRef1, objectRef2, enum1, enum2);
}

int32_t VPDialogueAction::ActionStringToHash(std::string_view text) {
  // FNV-1a.
  uint32_t bits = 2166136261u;
  for (const char letter : ToLowerCase(text)) {
    // Where char is signed, the cast keeps a byte above 127 from being sign-extended and flipping
    // the upper 24 bits as well.
    bits = (bits ^ static_cast<uint8_t>(letter)) * 16777619u;
  }
  const auto hash = static_cast<int32_t>(bits);
  // -1 stands for "not hashed", so text that lands on it gets 0 instead.
  return hash == kNoHash ? 0 : hash;
}

std::string VPDialogueAction::ParmTypeToFieldName(ParmType parmType, int offset) {
  // Indexed by the value of `ParmType`, so both must keep the same order.
  static constexpr std::array kStems{"bool",  "int",       "float",  "vector",
                                     "color", "objectRef", "string", "enum"};
  const size_t kind = ToInt(parmType);
  if (kind >= kStems.size()) Fail("The argument kind {} is out of range", parmType);
  return fmt::format("{}{}", kStems[kind], offset + 1);
}

void VPDialogueAction::CheckInitialize(bool forceReInit) {
  if (!forceReInit && (hasBuiltHashes || outputType != OutputType::CustomString)) return;
  hasBuiltHashes = true;
  functionNameHash = ActionStringToHash(functionName);
  if (!string1.empty()) string1Hash = ActionStringToHash(string1);
  if (!string2.empty()) string2Hash = ActionStringToHash(string2);
}

void VPDialogueAction::CheckInitialize(const std::shared_ptr<IDialogueActionOwner>& owner) {
  // Set on every call, even when the hashes are already built, so an action that fires again
  // points to its latest owner.
  runtimeOwner = owner;
  CheckInitialize(false);
}

DialogueInstancePtr VPDialogueAction::GetRuntimeDgInstanceOwner() const {
  // Null once the owner is gone, and for an owner that is not a playing line.
  return std::dynamic_pointer_cast<VPDialoguePlaybackInstance>(runtimeOwner.lock());
}

std::string VPDialogueAction::ToString() const {
  const std::string prefix = targetType == Target::NpcById ? EnumName(npcByIdTarget) + "." : "";
  if (outputType == OutputType::CustomString) return prefix + functionName + "[...]";
  const std::string duration = IsEmotionFleeting() ? fmt::format(" ({0}s)", emotionDuration) : "";
  return fmt::format("{0}{1}{2}", prefix, emotion, duration);
}

}  // namespace vp
