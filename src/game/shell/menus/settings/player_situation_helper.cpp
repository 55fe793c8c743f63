/*
 * Turns seated or standing into one height offset and hands it to the camera, the player's data
 * hands and the event's listeners, in that order. The chosen situation is remembered so that it
 * can be applied again.
 */
#include "game/shell/menus/settings/player_situation_helper.h"

#include "engine/content/describe.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(PlayerSituationHelper, Component) { VP_OPERATIONS(SetPlayerSituation); }

Event<PlayerSituationHelper::Situations, float> PlayerSituationHelper::OnPlayerSituationChanged;

void PlayerSituationHelper::WhenWoken() {
  ApplyAgain();
  // A new player globals singleton gets the remembered situation too, without the setting being
  // changed.
  VPPlayerGlobals::OnNewSingletonSet.Add(*this, &PlayerSituationHelper::ApplyAgain);
}

void PlayerSituationHelper::SetPlayerSituation(Situations situation) {
  _currentSituation = situation;
  const float offset = situation == Situations::Sitting ? SITTING_OFFSET : STANDING_OFFSET;
  VPCameraAccess::SetCameraHeightOffset(offset);
  VPPlayer::DataBodyHandsOffset = offset;
  OnPlayerSituationChanged.Raise(situation, offset);
}

}  // namespace vp
