/*
 * While enabled, it listens for its button's release and then gives the player the target's
 * transform.
 */
#include "game/objects/buttons/teleporter_button.h"

#include "engine/scene/prelude.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(TeleporterButton, Component) {
  VP_FIELDS(button, teleportTarget);
  VP_OPERATIONS(TeleportPlayer);
}

void TeleporterButton::WhenEnabled() {
  // The button must be set by the time this is enabled; only WhenDisabled allows for an empty
  // reference.
  button->OnButtonRelease.Add(*this, &TeleporterButton::TeleportPlayer);
}

void TeleporterButton::WhenDisabled() {
  if (button) button->OnButtonRelease.RemoveAll(*this);
}

void TeleporterButton::TeleportPlayer() {
  VPGlobals::GetPlayer()->SetPlayerTransform(*teleportTarget->GetTransform(),
                                             /*shouldCancelOutTrackingOffset=*/true);
}

}  // namespace vp
