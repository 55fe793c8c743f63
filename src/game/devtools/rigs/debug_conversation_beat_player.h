#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_identity.h"

namespace vp {

class Text;
class VPConversationBeatData;
class VPDialogueData;
class VPNpc;

/// Plays a conversation beat with a stand-in for every character, and shows how it goes. While it
/// plays, D and F note where a line should start later or sooner.
class DebugConversationBeatPlayer final : public Component {
 public:
  void PlayConversation();
  /// What the readout shows.
  std::string StatusText() const;

  Ref<VPConversationBeatData> beatData;
  bool playOnStart = true;

 private:
  VP_DESCRIBED(DebugConversationBeatPlayer);

  void WhenStarted() override;
  void EveryFrame() override;
  std::string Keystamp(const char* prefix) const;
  /// The beat's owner: the player, or this player component while there is none.
  Ref<Component> GetPlayerComponent() const;

  Ref<Text> statusText;
  BeatInstancePtr activeBeat;
  std::vector<Ref<VPNpc>> spawnedNpcs;
  std::vector<NpcIdentity> allIdents;
  std::vector<std::string> keyboardNoteStamps;
  std::map<Ref<VPDialogueData>, float> lastDiscrepancies;
};

}  // namespace vp
