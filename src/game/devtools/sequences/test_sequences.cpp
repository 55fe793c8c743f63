#include "game/devtools/sequences/test_sequences.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"

namespace vp {

VP_DESCRIBE(Sequence_A_Test, VPSequenceBigCoroutine) { VP_FIELDS(myConvo, doTheThing, myBark); }

void Sequence_A_Test::EveryFrame() {
  if (Input::WasKeyPressed(Key::G)) TryStartSequence(false);
}

Routine Sequence_A_Test::SequenceBody() {
  co_yield myConvo->PlayAndAwait(this);
  Log::Info("convo ended");
}

}  // namespace vp
