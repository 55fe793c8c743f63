#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class LivingAmmoCroquetBall;
class ParticleSystem;
class RigidBody;
class VPAudioEvent;

/// Vazer or Vurara in the topiary: a character made of talking croquet balls around a physics
/// centre, which can burst into walking ammunition balls and gather them back.
class VuraraAgentTopiary final : public Component {
 public:
  enum class BodyState { FormedCharacter = 0, DissolvedIntoAmmo = 1, Disappeared = 2 };

  Ref<VPDialogueSource> dialogueSource;
  Color color;
  /// The physics centre that the balls hang from.
  Ref<RigidBody> jointsCenter;
  float moveSpeed = 2.0f;          ///< m/s before the hobble
  float reachAcceptRadius = 0.5f;  ///< metres
  float ammoSpawnRadius = 0.75f;   ///< metres
  float ammoSpawnForce = 300.0f;
  Ref<VPBarkContainer> bc_onPunched;
  Ref<VPBarkContainer> bc_onGrabbed;
  Ref<ParticleSystem> fx_transformPuff;
  Ref<VPAudioEvent> sfx_popOutBodyBall;
  Ref<VPAudioEvent> sfx_popInBodyBall;
  Ref<VPAudioEvent> sfx_disappear;
  Ref<Transform> debugTarget;
  BodyState bodyState = BodyState::FormedCharacter;
  /// The walking ammunition balls among its children, active or not.
  std::vector<Ref<LivingAmmoCroquetBall>> ammoBalls;

  // TODO(topiary): the walk with its hobble, the talking balls, the barks, and the bursts into
  // ammunition (which initialise the balls and bring far ones to the discreet catch-up) and back.

 private:
  VP_DESCRIBED(VuraraAgentTopiary);
};
VP_ENUM(VuraraAgentTopiary::BodyState, FormedCharacter, DissolvedIntoAmmo, Disappeared);

}  // namespace vp
