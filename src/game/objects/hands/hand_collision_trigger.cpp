/*
 * Polls in each frame whether the player's hand on handSide is within the collider's bounds, and
 * raises OnHandEnter or OnHandExit when that changes.
 */
#include "game/objects/hands/hand_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(HandCollisionTrigger, Component) { VP_FIELDS(handSide, handEnterSFX); }

void HandCollisionTrigger::WhenWoken() {
  col = FindComponent<Collider>();
  col->SetTrigger(true);
  mindHandTool = VPGlobals::GetPlayer()->GetMindHand(handSide);
}

void HandCollisionTrigger::EveryFrame() {
  MindHandTool& hand = *mindHandTool;
  const bool isInside = col->GetBounds().Contains(hand.GetPosition());
  // The state is stored even when nobody listens, so a listener added while the hand is inside
  // first hears its exit.
  if (std::exchange(HandInside, isInside) == isInside) return;
  if (!isInside) {
    OnHandExit.Raise(hand);
  } else if (OnHandEnter.HasListeners()) {
    handEnterSFX->PlayEvent(hand.GetTransform());
    OnHandEnter.Raise(hand);
  }
}

}  // namespace vp
