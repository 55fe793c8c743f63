#include "game/vehicles/flat_screen/vp_2d_initializer.h"

#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/flat_screen/vp_2d_mind_body_transitioner.h"

namespace vp {

VP_DESCRIBE(VP2DInitializer, Component) {
  VP_FIELDS(_2dPlayer, _transitioner);
  VP_ORDER(-1000);  // the pointer hands register with whoever is the player when they wake
}

void VP2DInitializer::Init() {
  if (!VPGlobals::I && !FindInScenes<VPGlobals>()) return;

  const Ref<VPPlayer> vrPlayer = VPGlobals::GetPlayer();
  vrPlayer->GetSceneObject()->SetActive(false);
  _2dPlayer->speechController = vrPlayer->speechController;
  VPGlobals::SetPlayer(_2dPlayer);
  VPGlobals::SetPlayerRoot(_2dPlayer->playerRoot);
  // The voice box hangs in the headset's rig, which is now switched off: it moves to this head.
  if (const Ref<PlayerSpeech> voice = _2dPlayer->speechController) voice->FollowHead();

  VPMech& mech = *VPGlobals::GetMech();
  mech.locomotion->SetEnabled(false);
  mech.transitioner->SetEnabled(false);
  mech.transitioner = _transitioner;
}

}  // namespace vp
