/*
 * Plays idle barks in a loop until the hint starts, then hands over to the conversation. SetActive
 * and SetInactive run the loop from outside, while SequenceBody ends it itself before the
 * conversation begins.
 */
#include "game/characters/district/hints/rld_acolyte_sequence.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/characters/district/hints/rld_acolyte.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(RLDAcolyteSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_idleBarks, _conversation, _delayBetweenBarksRange);
}

void RLDAcolyteSequence::SetActive(Ref<RLDAcolyte> acolyte) {
  _acolyte = acolyte;
  // Loading the same hint again would otherwise leave two bark loops running.
  _barkRoutine.StopIfActive();
  _barkRoutine = GlobalCoroutineContainer::AddThread(C_BarkIdle(), this);
}

void RLDAcolyteSequence::SetInactive() { _barkRoutine.StopIfActive(); }

Routine RLDAcolyteSequence::C_BarkIdle() {
  if (!_idleBarks) co_return;
  for (;;) {
    _idleBarks->TryInterrupt(false, false);
    while (_idleBarks->IsPlaying()) co_yield Wait::NextFrame();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        Random::Range(_delayBetweenBarksRange.x, _delayBetweenBarksRange.y), this);
  }
}

Routine RLDAcolyteSequence::SequenceBody() {
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) mech->locomotion->ForceStop(false);
  if (_barkRoutine.IsActive()) {
    // The loop stops first so that no new bark can begin from it; the current one gets 0.2 seconds
    // to end by itself before it is cut off.
    _barkRoutine.Stop();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_barkSettle, this);
    if (_idleBarks && _idleBarks->IsPlaying()) _idleBarks->Stop();
    co_yield Wait::NextFrame();
  }
  const BeatInstancePtr hint = VPConversationBeatInstance::PlayNewBeat(_conversation, this);
  // When no beat comes back the sequence ends at once.
  if (hint) co_yield Wait::While([hint] { return hint->IsActive(); });
}

}  // namespace vp
