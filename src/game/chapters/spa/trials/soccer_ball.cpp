/*
 * Gives each wheeler in the list the mech's eye-centre object as its target, looked up once per
 * call, so a mech that changes later needs a fresh call.
 */
#include "game/chapters/spa/trials/soccer_ball.h"

#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/kinds/older_wheeler.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(SoccerBall, Component) {}

VP_DESCRIBE(SoccerballGameManager, Component) {
  VP_FIELDS(sculptures);
  VP_OPERATIONS(SetSculpturesAggro);
}

Ref<SceneObject> SoccerballGameManager::playerTarget() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->eyeCenter ? mech->eyeCenter->GetSceneObject() : nullptr;
}

void SoccerballGameManager::SetSculpturesAggro() {
  // An empty result is still written, so calling this without a mech clears the targets.
  const Ref<SceneObject> target = playerTarget();
  for (const Ref<WheelerSculpture>& sculpture : sculptures) {
    if (sculpture) sculpture->target = target;
  }
}

}  // namespace vp
