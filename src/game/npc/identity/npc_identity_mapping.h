#pragma once

#include <string>
#include <string_view>

#include "game/npc/npc_identity.h"

/// The short character codes in the ids of dialogue clips. What is not known is `Unassigned`.
namespace vp::NpcIdentityMapping {

/// The parts of a clip id, which are separated by "_".
enum class DialogClipNameParts {
  DialogFlag,
  SequenceId,
  SubSequenceId,
  CharacterId,
  ClipDescriptor,
  ScratchSuffix,
};

/// Tries the code as it is, and then in lower case.
bool TryGetIdentityFromString(std::string_view characterKey, NpcIdentity& identity);
/// Letter case counts here. The code comes back without the "E" that marks a Roro clip.
NpcIdentity GetIdentityFromClipId(std::string_view clipId, std::string& characterCode);
NpcIdentity GetIdentityFromClipId(std::string_view clipId);
bool IsRoroClip(std::string_view clipId);

}  // namespace vp::NpcIdentityMapping
