#include "game/npc/body/npc_voice_passthrough.h"

#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {

VP_DESCRIBE(NpcVoicePassthrough, Component) {
  VP_FIELDS(_passthroughNpc);
  VP_OPERATIONS(RegisterAsNpcs, ClearAsNpc);
}

void NpcVoicePassthrough::RegisterAsNpcs(const std::vector<NpcIdentity>& identities) {
  for (NpcIdentity identity : identities) {
    if (Ref<VPNpc> holder; VPDirectory::GetReference(identity, holder)) {
      // Standing in a second time must not forget whom it stands in for.
      if (holder != _passthroughNpc || !_registeredNpcs.contains(identity)) {
        _registeredNpcs[identity] = holder;
      }
      VPDirectory::Deregister(identity, holder);
    }
    VPDirectory::Register(identity, _passthroughNpc);
  }
}

void NpcVoicePassthrough::ClearAsNpc(const std::vector<NpcIdentity>& identities) {
  for (NpcIdentity identity : identities) {
    VPDirectory::Deregister(identity, _passthroughNpc);
    // One that has died meanwhile would block the identity for good.
    const auto displaced = _registeredNpcs.extract(identity);
    if (displaced && displaced.mapped()) VPDirectory::Register(identity, displaced.mapped());
  }
}

}  // namespace vp
