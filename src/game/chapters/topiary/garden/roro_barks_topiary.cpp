/*
 * Finds Roro in the directory once at startup and plays lines from an indexed list through Roro's
 * dialogue source.
 */
#include "game/chapters/topiary/garden/roro_barks_topiary.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {

VP_DESCRIBE(RoroBarksTopiary, Component) {
  VP_FIELDS(_roroBarks);
  VP_OPERATIONS(PlayBark);
}

void RoroBarksTopiary::WhenStarted() {
  Ref<VPNpc> found;
  // If the lookup finds nobody, the reference stays null and PlayBark returns early.
  VPDirectory::GetReference(NpcIdentity::Roro, found);
  Roro = found;
}

void RoroBarksTopiary::PlayBark(int whichBark) {
  if (!Roro || !Roro->dialogueSource) return;
  // With three lines, 0 to 2 pass; -1 or 3 returns before the current speech is cut.
  if (whichBark < 0 || whichBark >= static_cast<int>(_roroBarks.size())) return;
  Roro->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  Roro->dialogueSource->PlayDialogueImmediately(_roroBarks[whichBark], nullptr, true, 0.0f);
}

}  // namespace vp
