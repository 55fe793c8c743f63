#include "game/chapters/topiary/critics/vurara_agent_topiary.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(VuraraAgentTopiary, Component) {
  VP_FIELDS(dialogueSource, color, jointsCenter, moveSpeed, reachAcceptRadius, ammoSpawnRadius,
            ammoSpawnForce, bc_onPunched, bc_onGrabbed, fx_transformPuff, sfx_popOutBodyBall,
            sfx_popInBodyBall, sfx_disappear, debugTarget, bodyState, ammoBalls);
}

}  // namespace vp
