#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/npc/npc_identity.h"

namespace vp {

class VPNpc;

/// Lets one body, such as a telephone, stand in for other characters in the directory.
class NpcVoicePassthrough final : public Component {
 public:
  void RegisterAsNpcs(const std::vector<NpcIdentity>& identities);
  /// Gives each identity back to whoever had it.
  void ClearAsNpc(const std::vector<NpcIdentity>& identities);

 private:
  VP_DESCRIBED(NpcVoicePassthrough);

  Ref<VPNpc> _passthroughNpc;

  std::map<NpcIdentity, Ref<VPNpc>> _registeredNpcs;  // those displaced
};

}  // namespace vp
