/*
 * Connects ids written in dialogue to objects in the scenes. An object hashes its `lookupId` on
 * waking and registers under it in `VPDirectory`; look-ups hash or take the action's text in the
 * same way and ask the directory. The argument class works from the scenes instead, and lists ids
 * for authors to choose from.
 */
#include "game/dialogue/actions/lookupable_object.h"

#include "engine/scene/prelude.h"
#include "game/core/text/text_helpers.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

bool Find(ObjectRegistryId id, Ref<LookupableObject>& foundObj) {
  if (VPDirectory::GetReference(id, foundObj) && foundObj) return true;
  // Clears whatever the caller's reference held before, so a failed look-up cannot leave an old
  // object in it.
  foundObj = nullptr;
  return false;
}

}  // namespace

// `idHash` is not listed, as it is worked out from `lookupId` on waking.
VP_DESCRIBE(LookupableObject, Component) { VP_FIELDS(lookupId, respondToEnableDisable); }

bool LookupableObject::GetFromId(std::string_view lookupId, Ref<LookupableObject>& foundObj,
                                 bool suppressErrors) {
  if (Find(VPDialogueAction::ActionStringToHash(lookupId), foundObj)) return true;
  if (!suppressErrors) {
    Log::Error("Error: Failed to find a LookupableObject reference with ID {}", lookupId);
  }
  return false;
}

bool LookupableObject::GetFromDgAction(const VPDialogueAction& action, int parmOffset,
                                       Ref<LookupableObject>& foundObj, bool suppressErrors) {
  // Uses the hashes that the action carries; its texts serve only the error line.
  if (Find(parmOffset == 0 ? action.string1Hash : action.string2Hash, foundObj)) return true;
  if (!suppressErrors) {
    Log::Error(
        "Error: Dialogue Action {0} failed to find a LookupableObject reference with ID {1}\"",
        action.ToString(), parmOffset == 0 ? action.string1 : action.string2);
  }
  return false;
}

void LookupableObject::LogMissingComponent(const VPDialogueAction& action,
                                           const ClassInfo& wanted) const {
  Log::Error(
      "Error: Dialogue Action {0} found a reference to LookupableObject {1}, but was unable to "
      "find a required component of type {2} on it\"",
      action.ToString(), GetName(), wanted.GetName());
}

void LookupableObject::WhenWoken() {
  // Must come first, since registering here, and later in `WhenEnabled`, uses the hash. Changing
  // `lookupId` afterwards does not move the object to the new id.
  idHash = VPDialogueAction::ActionStringToHash(lookupId);
  if (!respondToEnableDisable) VPDirectory::Register(idHash, this);
}

void LookupableObject::WhenEnabled() {
  if (respondToEnableDisable) VPDirectory::Register(idHash, this);
}

void LookupableObject::WhenDisabled() {
  if (respondToEnableDisable) VPDirectory::Deregister(idHash, this);
}

// Done in both modes, so an object that follows enabling may already have been taken out by
// `WhenDisabled`.
void LookupableObject::WhenDestroyed() { VPDirectory::Deregister(idHash, this); }

// The key is put in lower case once here, and each id when compared, so "Door" finds "frontdoor".
LookupableCdaArgBase::LookupableCdaArgBase(std::string parmName, std::string_view filterKey)
    : DropdownStringCdaArg(std::move(parmName)), filterKey(ToLowerCase(filterKey)) {}

std::vector<std::string> LookupableCdaArgBase::GetArgOptions() const {
  // The cache and its time are static, so all lookupable arguments share one search. After a
  // search at 10.0, a call at 10.3 reuses the result and one at 10.6 searches again. The far
  // negative start makes the first call search.
  if (Time::RealNow() - lastFindOfTypeTimestamp > k_findOfTypeInterval) {
    foundLookupablesCache = FindAllInScenes<LookupableObject>();
    lastFindOfTypeTimestamp = Time::RealNow();
  }
  std::vector<std::string> options;
  for (const Ref<LookupableObject> object : foundLookupablesCache) {
    // A cached object may have been destroyed since the search, so the reference is tested before
    // it is used.
    if (!object || ToLowerCase(object->lookupId).find(filterKey) == std::string::npos) continue;
    // Asked for each object anew, because the shared cache is not sorted by the component that a
    // derived argument wants.
    if (IsValidLookupable(*object)) options.push_back(object->lookupId);
  }
  return options;
}

}  // namespace vp
