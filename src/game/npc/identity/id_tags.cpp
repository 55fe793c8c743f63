/*
 * Shows name tags near the player's mech or body, whichever is selected. On enabling, the manager
 * gathers the tags under a parent, and in each frame it asks at most one of them to grow and those
 * it popped up to shrink once they are out of range. The tags' own scale scripts do the resizing,
 * and their isUp flag tells the manager whether a request took.
 */
#include "game/npc/identity/id_tags.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/identity/scale_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(VPAvatarID, Component) {
  VP_FIELDS(NPC_name, scaleScript, scaleRoot, nameText, startHidden);
}

void VPAvatarID::WhenStarted() {
  if (startHidden) scaleRoot->SetLocalScale(Vec3::Zero());
}

VP_DESCRIBE(IDSpawnManager, Component) { VP_FIELDS(whichBody, parentToCheckID, distanceToPopUp); }

void IDSpawnManager::WhenEnabled() {
  // Gathered only here, so a tag that is added later is not seen until the next enabling.
  allIDUnderParent = parentToCheckID->FindAllInChildren<VPAvatarID>();
  FindBody();
}

void IDSpawnManager::FindBody() {
  if (whichBody == DistanceOn::MechBody) {
    transformToCheck = VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->motionRoot : nullptr;
  } else {
    const Ref<VPPlayer> player = VPGlobals::GetPlayer();
    transformToCheck = player ? player->dataBodyRoot : nullptr;
  }
}

void IDSpawnManager::EveryFrame() {
  // The body may not exist yet, so the search is repeated in each frame until it is found.
  if (!transformToCheck) return FindBody();

  // A tag ignores requests while it changes size, so the list changes only once one has taken.
  const Ref<VPAvatarID> near = GetClosestID(allIDUnderParent, distanceToPopUp, *transformToCheck);
  if (near && !near->scaleScript->isUp && std::ranges::count(closeIdList, near) == 0) {
    near->scaleScript->ScaleUp();
    // If the request was ignored, isUp is still false and the tag is tried again in a later frame.
    if (near->scaleScript->isUp) closeIdList.push_back(near);
  }
  for (Ref<VPAvatarID> id : closeIdList) {
    if (id && !IsCloseBy(id, distanceToPopUp, *transformToCheck)) id->scaleScript->ScaleDown();
  }
  // Runs after the shrink requests. A tag that is still growing ignored its request, so it stays
  // listed and is asked again in the next frame.
  std::erase_if(closeIdList, [&](Ref<VPAvatarID> id) {
    return !id || (!id->scaleScript->isUp && !IsCloseBy(id, distanceToPopUp, *transformToCheck));
  });
}

Ref<VPAvatarID> IDSpawnManager::GetClosestID(std::span<const Ref<VPAvatarID>> ids, float distance,
                                             const Transform& fromTrans) {
  Ref<VPAvatarID> last;
  for (Ref<VPAvatarID> id : ids) {
    if (IsCloseBy(id, distance, fromTrans)) last = id;
  }
  return last;
}

bool IDSpawnManager::IsCloseBy(Ref<VPAvatarID> id, float distance, const Transform& fromTrans) {
  // Compares squares, which saves a square root. The limit itself is outside: at 7 units with a
  // distance of 7 the tag is not close. A null tag is never close.
  return id && DistanceSquared(id->GetTransform()->GetPosition(), fromTrans.GetPosition()) <
                   distance * distance;
}

}  // namespace vp
