/*
 * Starts barks and hurry-up lines from events wired in a scene. Two of the components ask a bark
 * instance to interrupt and keep it between events, so that its progress carries on. The trigger
 * volume runs a routine while the player is inside, which passes frame time to its hurry-up
 * instance.
 */
#include "game/dialogue/barks/bark_players.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

bool IsMechInTrouble() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->fireManager && mech->fireManager->GetNumObjectsBurning() > 0) return true;
  // Without the onboard AI there is no heat to judge, and the answer is false.
  return Duzu9000::i && Duzu9000::i->heatNormalized >= Duzu9000::i->overheatingThreshold;
}

}  // namespace

VP_DESCRIBE(VPBarkPlayer, Component) {
  VP_FIELDS(bark);
  VP_OPERATIONS(PlayBark);
}

void VPBarkPlayer::PlayBark() {
  // Made at the first event and then kept; a fresh instance each time would lose track of the
  // lines already said.
  if (!barkInstance) barkInstance = bark->MakeInstance();
  barkInstance->TryInterrupt();
}

VP_DESCRIBE(PlayBark, Component) {
  VP_FIELDS(barks);
  VP_OPERATIONS(Bark);
}

void PlayBark::Bark() {
  if (!barks) Fail("Set its barks to {{\"data\": a bark container}}");
  barks->TryInterrupt();
}

VP_DESCRIBE(HurryTriggerVolume, Component) {
  VP_FIELDS(npcToPlayOff, hurryData);
  VP_OPERATIONS(PlayerEnter, PlayerExit);
}

void HurryTriggerVolume::WhenStarted() {
  hurryInstance = hurryData->MakeInstance();
  VPDirectory::GetReference(npcToPlayOff, npc);
}

void HurryTriggerVolume::PlayerEnter() {
  playerInside = true;
  // A routine that has not yet noticed an exit simply goes on.
  if (!ticking.IsActive()) ticking = GlobalCoroutineContainer::AddThread(C_TickWhileInside(), this);
}

Routine HurryTriggerVolume::C_TickWhileInside() {
  while (playerInside) {
    // Frames in which the character speaks, or the mech burns or overheats, pass no time to the
    // hurry-up.
    if (npc && !npc->dialogueSource->IsPlaying() && !IsMechInTrouble()) {
      hurryInstance->Tick(Time::Delta(), npc->dialogueSource);
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
