/*
 * Listens to the player's speech while enabled, and turns each call into a Startle state for one
 * brain and an event. Both hooks look the speech up anew and do nothing without a player.
 */
#include "game/npc/crowd/set_npcs_to_startle_sequence_moment.h"

#include "engine/scene/prelude.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

Ref<PlayerSpeech> FindSpeech() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player ? player->speechController : nullptr;
}

}  // namespace

VP_DESCRIBE(SetNpcsToStartleSequenceMoment, Component) { VP_FIELDS(brain, OnStartle); }

void SetNpcsToStartleSequenceMoment::WhenEnabled() {
  if (const Ref<PlayerSpeech> speech = FindSpeech()) speech->AddOnSpeakListener(this);
}

void SetNpcsToStartleSequenceMoment::WhenDisabled() {
  if (const Ref<PlayerSpeech> speech = FindSpeech()) speech->RemoveOnSpeakListener(this);
}

void SetNpcsToStartleSequenceMoment::OnPlayerSpeak(float /*delay*/) {
  // The state is requested first, so listeners of OnStartle run after it.
  brain->SetImmediateState(GenericNPCState::Startle);
  OnStartle.Raise();
}

}  // namespace vp
